/*
 * Lets a host load one payroll screen, resize it and release it. Loading fills the shared session
 * from the host's texts, builds the objects that read it and returns the native window id; the
 * objects then live in namespace-level owners until they are unloaded or loaded again. The
 * variants for zero-terminated texts convert their arguments and pass them to the QString
 * versions. Resizing needs a loaded screen, while the identity getters read constants.
 */
#include "module/CNmTovel.hpp"

#include "engine/DNmLibre.hpp"
#include "module/parameters.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"
#include "platform/library/DGnLibre.hpp"
#include "screens/DLLUFORM.hpp"
#include "screens/UFrmHora.hpp"
#include "screens/UNmTovel.hpp"
#include "screens/server/overtime_server.hpp"

namespace nomina {
namespace {

constexpr const char16_t* netServerGuid = u"{AF483765-B3A8-4CD6-A9D0-7E3E4F28C145}";
constexpr const char16_t* netServerName = u"ZNmTovelBD.ZNmTovel";
constexpr const char16_t* netPublicKeyToken = u"5c03e9b7a1d46f28";

// These own the loaded objects between calls. The session holds a plain pointer to what
// generalLibrary owns, so the two have to be cleared together.
std::unique_ptr<TDtmGnLibre> generalLibrary;
std::unique_ptr<TdtmNmLibNomina> dtmNmLibNomina;
std::unique_ptr<TDtmNmTovel> DtmNmTovel;
std::unique_ptr<TFrmNmTovel> FrmNmTovel;

/// A copy, so that what the host keeps does not point into the library.
QString copyOf(const char16_t* text) {
    // Without a length, fromUtf16 reads up to the terminating zero; a null pointer gives a null
    // QString, which converts to an empty std::string.
    return QString::fromUtf16(text);
}

void setServerIdentities(Session& globals) {
    globals.gStServerGUID = overtimeServerGuid;
    globals.gStServerName = overtimeServerName;
    globals.gStServerGUIDNet = copyOf(netServerGuid).toStdString();
    globals.gStServerNameNet = copyOf(netServerName).toStdString();
    globals.gStPublicKeyToken = copyOf(netPublicKeyToken).toStdString();
}

// The order matters: the session gets its library pointer before the later objects are
// constructed, and DtmNmTovel must exist before the form that takes a reference to it.
void CrearFormas() {
    generalLibrary = std::make_unique<TDtmGnLibre>();
    session().DtmGnLibre = generalLibrary.get();
    dtmNmLibNomina = std::make_unique<TdtmNmLibNomina>();
    DtmNmTovel = std::make_unique<TDtmNmTovel>();
    FrmNmTovel = std::make_unique<TFrmNmTovel>(*DtmNmTovel);
    Captura = std::make_unique<TCaptura>();
    FrmHorario = std::make_unique<TFrmHorario>();
}

template <class Form>
void closeAndRelease(std::unique_ptr<Form>& form) {
    // The form is closed while it is still a complete object, and only then destroyed. An empty
    // owner is skipped, so unloading also works when nothing is loaded.
    if (form)
        form->close();
    form.reset();
}

TFrmNmTovel& moduleForm() {
    if (!FrmNmTovel)
        throw Error("El módulo no está cargado.");
    return *FrmNmTovel;
}

int toInteger(const QString& text) {
    return Variant(text.toStdString()).asInteger();
}

} // namespace
} // namespace nomina

using namespace nomina;

WId ZOpLoadDll(std::int32_t, const QString& protocol, const QString& alias, const QString& server, const QString& user,
               const QString& password, const QString& company, const QString& parameters, const QString& version) {
    // The old objects go first, so that they close with the session they were loaded with and not
    // with the new values.
    ZOpUnLoadDll();
    Session& globals = session();
    globals.gStParSrv = server.toStdString();
    globals.gStParUsu = user.toStdString();
    globals.gStParPas = password.toStdString();
    globals.gStParEmp = company.toStdString();
    globals.gStParHpv = parameters.toStdString();
    globals.gStAliasCnx = alias.toStdString();
    if (!trim(globals.gStParHpv).empty())
        ProcesarParametros(globals);
    globals.gStProtocolo = protocol.toStdString();
    setServerIdentities(globals);
    // The text is cut at its first semicolon: "A;B;C" gives A as the version and B;C as the date,
    // and a text without one leaves the date empty.
    globals.gStVersionCliente = version.section(';', 0, 0).toStdString();
    globals.gStFechaCliente = version.section(';', 1).toStdString();
    // Comes after the session is filled, since the constructors may read it.
    CrearFormas();
    // Asking Qt for winId() creates the native window if there is none yet.
    return FrmNmTovel->winId();
}

WId ZOpLoadDllW(std::int32_t ignored, const char16_t* protocol, const char16_t* alias, const char16_t* server,
                const char16_t* user, const char16_t* password, const char16_t* company, const char16_t* parameters,
                const char16_t* version) {
    return ZOpLoadDll(ignored, copyOf(protocol), copyOf(alias), copyOf(server), copyOf(user), copyOf(password),
                      copyOf(company), copyOf(parameters), copyOf(version));
}

// The form is destroyed before the data module it refers to, and the general library goes last.
void ZOpUnLoadDll() {
    Captura.reset();
    closeAndRelease(FrmHorario);
    closeAndRelease(FrmNmTovel);
    DtmNmTovel.reset();
    dtmNmLibNomina.reset();
    // The session's pointer is cleared only if it still points to this module's library; one set
    // by somebody else is left alone.
    if (session().DtmGnLibre == generalLibrary.get())
        session().DtmGnLibre = nullptr;
    generalLibrary.reset();
}

QString getServerGuidNet() {
    return copyOf(netServerGuid);
}

QString getServerNameNet() {
    return copyOf(netServerName);
}

QString getServerPublicT() {
    return copyOf(netPublicKeyToken);
}

void getServerGuidNetW(const char16_t** text) {
    *text = netServerGuid;
}

void getServerNameNetW(const char16_t** text) {
    *text = netServerName;
}

void getServerPublicTW(const char16_t** text) {
    *text = netPublicKeyToken;
}

void CambiarTamano(std::int32_t width, std::int32_t height) {
    moduleForm().CambiarTamano(width, height);
}

void CambiarTamanoW(const QString& width, const QString& height) {
    CambiarTamano(toInteger(width), toInteger(height));
}

void CambiarAltura(std::int32_t height) {
    moduleForm().CambiarAltura(height);
}
