/*
 * Lays out one column of centred labels and a button for a single file, then hands that file to
 * the desktop when the button is clicked. The constructor reads the name and size once, while
 * openFile uses the stored path on each click.
 */
#include "Doc/NoPreviewPage.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ShareSheet.h"
#include "Util/FileDocUtils.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLabel* centredLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

NoPreviewPage::NoPreviewPage(const QString& path, QWidget* parent) : QWidget(parent), m_path(path)
{
    const QFileInfo file(path);
    auto* layout = new QVBoxLayout(this);
    // Spare height goes one part above and two below: of 300 free pixels, 100 lie above the
    // column.
    layout->addStretch(1);
    QLabel* heading = centredLabel(kit::localizedString("preview_cannot", "此文件无法预览"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addWidget(centredLabel(file.fileName(), this));
    layout->addWidget(centredLabel(FileDocUtils::getSize(file.size()), this));
    m_open = new QPushButton(kit::localizedString("share_open", "用默认应用打开"), this);
    layout->addWidget(m_open, 0, Qt::AlignHCenter);
    m_note = centredLabel(QString(), this);
    m_note->hide();
    layout->addWidget(m_note);
    layout->addStretch(2);
    connect(m_open, &QPushButton::clicked, this, &NoPreviewPage::openFile);
}

void NoPreviewPage::openFile()
{
    const QString failure = kit::openWithDefaultApplication(QUrl::fromLocalFile(m_path));
    m_note->setText(failure);
    // Empty text means success, so a later click that works hides an earlier failure.
    m_note->setVisible(!failure.isEmpty());
}
