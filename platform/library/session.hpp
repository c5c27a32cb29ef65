#pragma once

#include <map>
#include <string>
#include <vector>

namespace nomina {

class RemoteServer;
class TDtmGnLibre;

/// What the host and the modules it loads know of who is working, and on what.
struct Session {
    // Known to the host.
    std::string gStCodiUsua;    ///< The current user.
    std::string gStPassUsua;    ///< The current user's password.
    std::string gStCodiEmpr;    ///< The company the user signed in to.
    std::string gStTipoUsuario; ///< The kind of user.
    int currentCompany = 0;     ///< The company the screens are showing.
    /// The application servers that are running, by class identity and class name.
    std::map<std::pair<std::string, std::string>, RemoteServer*> servers;
    /// The files that hold the databases of those servers, which nothing that a user saves may replace.
    std::vector<std::string> databaseFiles;

    // Handed to a module as it loads.
    std::string gStParSrv;              ///< Server.
    std::string gStParUsu;              ///< User.
    std::string gStParPas;              ///< Password.
    std::string gStParEmp;              ///< Company.
    std::string gStParHpv;              ///< The parameter string; once parsed, its first item that begins with AND.
    std::vector<std::string> gSlParams; ///< The other words and quoted phrases of the parameter string.
    std::string gStAliasCnx;            ///< Connection alias.
    std::string gStProtocolo;           ///< Protocol.
    std::string gStVersionCliente;      ///< The client's version.
    std::string gStFechaCliente;        ///< The date of that version.

    // Set by the loaded module.
    std::string gStServerGUID;         ///< Class identity of its DCOM application server.
    std::string gStServerName;         ///< Class name of that server.
    std::string gStServerGUIDNet;      ///< Class identity of its .NET application server.
    std::string gStServerNameNet;      ///< Class name of that server.
    std::string gStPublicKeyToken;     ///< Public key token of that server's assembly.
    std::string gStNombProg;           ///< Name of the program on screen.
    int gByParametro = 0;              ///< Parameter of the program on screen.
    TDtmGnLibre* DtmGnLibre = nullptr; ///< The general library, owned by the module.
};

/// The one session of the process. It lives in a shared library of its own, so that host and modules see the same.
[[gnu::visibility("default")]] Session& session();

} // namespace nomina
