#pragma once

#include <QString>
#include <qwindowdefs.h>

#include <cstdint>

// The exports of CNmTovel.ovxl. All are called on the host's user-interface thread, and fail by throwing.
#pragma GCC visibility push(default)
extern "C" {

/// Takes over the session, makes the module's objects and gives the native id of the screen's window. The first
/// argument is ignored, and the last is "version;date". Loading again unloads first.
WId ZOpLoadDll(std::int32_t, const QString& protocol, const QString& alias, const QString& server, const QString& user,
               const QString& password, const QString& company, const QString& parameters, const QString& version);
/// The same with zero-terminated texts; a null one is empty.
WId ZOpLoadDllW(std::int32_t, const char16_t* protocol, const char16_t* alias, const char16_t* server,
                const char16_t* user, const char16_t* password, const char16_t* company, const char16_t* parameters,
                const char16_t* version);
/// Releases whatever is loaded.
void ZOpUnLoadDll();

/// The identity, class name and public key token of the .NET application server. They need no load.
QString getServerGuidNet();
QString getServerNameNet();
QString getServerPublicT();
/// The same as addresses of constants, good while the library is in memory.
void getServerGuidNetW(const char16_t** text);
void getServerNameNetW(const char16_t** text);
void getServerPublicTW(const char16_t** text);

/// Resize the screen, in pixels.
void CambiarTamano(std::int32_t width, std::int32_t height);
void CambiarTamanoW(const QString& width, const QString& height);
void CambiarAltura(std::int32_t height);
}
#pragma GCC visibility pop
