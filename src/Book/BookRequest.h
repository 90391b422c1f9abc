#pragma once
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Foundation/URLReading.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>

// Runs one request of the tutorial service, or one download its records lead to, off the main thread:
// a global-queue worker reads the whole body (at most `maxBytes`) and hands it to `parse`, still on
// the worker; a result is then handed to `apply` on the main queue, as long as `context` lives.
// A failed read or a parse that gives nothing applies nothing.
template <typename Result>
void runBookRequest(QObject* context, const QUrl& url, qint64 maxBytes,
                    std::function<std::optional<Result>(const QByteArray&)> parse,
                    std::function<void(Result)> apply)
{
    QPointer<QObject> guard(context);
    kit::Dispatch::globalQueue(kit::QoS::Default).async([guard, url, maxBytes, parse = std::move(parse),
                                                          apply = std::move(apply)]() mutable {
        const std::optional<QByteArray> body = kit::readURL(url, maxBytes);
        if (!body)
            return;
        std::optional<Result> result = parse(*body);
        if (!result)
            return;
        kit::Dispatch::mainQueue().async(
            [guard, apply = std::move(apply), result = std::make_shared<Result>(std::move(*result))] {
                if (guard)
                    apply(std::move(*result));
            });
    });
}
