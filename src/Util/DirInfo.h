#pragma once
#include <QMetaType>
#include <QString>

// One entry of a folder listing, as a row shows it and the openers need it. A snapshot made when the
// folder was listed; nothing updates it afterwards.
struct DirInfo {
    Q_GADGET
    Q_PROPERTY(QString flat MEMBER flat)
    Q_PROPERTY(bool isDir MEMBER isDir)
    Q_PROPERTY(QString image MEMBER image)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString pathEx MEMBER pathEx)
    Q_PROPERTY(QString size MEMBER size)
    Q_PROPERTY(qint64 iSize MEMBER iSize)
    Q_PROPERTY(QString update MEMBER update)
    Q_PROPERTY(qint64 mHash MEMBER mHash)

public:
    QString flat;       // "dir" for a folder, "file" for anything else
    bool isDir = false;
    QString image;      // name of the row's icon image
    QString name;       // last path component, extension included
    QString path;       // full path, without a trailing "/"
    QString pathEx;     // text after the name's last ".", case kept; empty when there is none
    QString size;       // size text of a file, or the number of visible entries of a folder
    qint64 iSize = 0;   // size attribute in bytes
    QString update;     // modification time, "yyyy/MM/dd HH:mm:ss" in local time
    qint64 mHash = 0;   // hash of the entry's location, valid within one run of the process
};
