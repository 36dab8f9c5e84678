#include "cli/FileIdentity.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

namespace {

QString resolvedPath(const QString &name)
{
    const QFileInfo info(QDir::cleanPath(QFileInfo(name).absoluteFilePath()));
    const QString folder = info.absoluteDir().canonicalPath();
    // Windows' names ignore case.
    return (folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName()).toLower();
}

} // namespace

FileIdentity fileIdentity(const QString &name)
{
    FileIdentity identity;
    const std::wstring wide = name.toStdWString();
    // No access asked for: a file open elsewhere still tells its identity.
    const HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION information{};
        if (GetFileInformationByHandle(handle, &information)) {
            identity.id = std::pair{static_cast<unsigned long long>(information.dwVolumeSerialNumber),
                                    (static_cast<unsigned long long>(information.nFileIndexHigh) << 32)
                                        | information.nFileIndexLow};
        }
        CloseHandle(handle);
    }
    identity.path = resolvedPath(name);
    return identity;
}
