#pragma once

#include <QString>

#include <optional>
#include <utility>

// Which file a name stands for, so that two names of one file are told as one: by the file
// system's own identity (device and inode, volume and index) where the file exists, else by
// its path with links and ".." resolved. One implementation per operating system.
struct FileIdentity {
    std::optional<std::pair<unsigned long long, unsigned long long>> id;
    QString path;

    bool sameFileAs(const FileIdentity &other) const { return id && other.id ? *id == *other.id : path == other.path; }
};

FileIdentity fileIdentity(const QString &name);
