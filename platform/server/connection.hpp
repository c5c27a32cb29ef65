#pragma once

#include "platform/data/remote_server.hpp"

namespace nomina {

/// A client's way to the application server registered in the session under a class identity and name.
///
/// The server is looked for at each call, so that one that is missing shows only when it is first needed.
class SDCOMConnection : public RemoteServer {
public:
    std::string ServerGUID;
    std::string ServerName;

    Dataset fetch(const ProviderRequest& request) override { return server().fetch(request); }
    void apply(const std::string& providerName, const RowChange& change) override {
        server().apply(providerName, change);
    }
    std::vector<std::string> BuscarPathProgramaArreglo(const std::vector<std::string>& programs,
                                                       const std::string& credential, std::string& userKind,
                                                       std::string& user) override {
        return server().BuscarPathProgramaArreglo(programs, credential, userKind, user);
    }

private:
    RemoteServer& server() const;
};

/// The provider of the suite's companies, which every server has.
inline constexpr const char* companiesProvider = "DtsPGnEmpre";
/// The provider of the notes that users keep on each screen for a company, which every server has. It reads the notes
/// of one company (COD_EMPR) and form (COD_FORM), and stores them in GN_NOTAS.
inline constexpr const char* notesProvider = "DtsPGnNotas";
/// The provider that runs whatever query its client brings, which every server has.
inline constexpr const char* scratchProvider = "DtsPTemporal";

} // namespace nomina
