#pragma once

#include "platform/data/database.hpp"
#include "platform/data/remote_server.hpp"

#include <map>

namespace nomina {

struct Provider {
    std::string sql;              ///< Run when the client brings no command text.
    std::string order;            ///< Columns to sort by, so that rows keep their places from one reading to the next.
    std::string table;            ///< Where changes go; without one the provider only reads.
    std::vector<std::string> key; ///< The table's, to say in plain words that a row is there already.
};

struct ServerDefinition {
    std::string guid;
    std::string name;
    std::string databaseName; ///< What clients call the server's database.
    std::map<std::string, Provider> providers;
    std::map<std::string, std::string> programPaths; ///< Where each program stands in the suite's menus, by its code.
};

/// An application server inside the process: named providers over one database.
///
/// It is registered in the session for as long as it lives, with the files of its database, and serves the user who
/// was signed in when it started. A lock of another program that outlasts the database's wait fails as a
/// DatabaseBusyError in words for that user.
class ApplicationServer : public RemoteServer {
public:
    ApplicationServer(SDatabase& database, ServerDefinition definition);
    ~ApplicationServer() override;
    ApplicationServer(const ApplicationServer&) = delete;
    ApplicationServer& operator=(const ApplicationServer&) = delete;

    Dataset fetch(const ProviderRequest& request) override;
    void apply(const std::string& providerName, const RowChange& change) override;
    /// An unknown program has an empty path. The kind of user becomes the one that GN_USUAR gives, if it lists them.
    std::vector<std::string> BuscarPathProgramaArreglo(const std::vector<std::string>& programs,
                                                       const std::string& credential, std::string& userKind,
                                                       std::string& user) override;

private:
    const Provider& provider(const std::string& name) const;
    std::string pathsOf(std::string_view programs) const;

    SDatabase& database_;
    ServerDefinition definition_;
    std::string login_;              ///< How a valid credential begins.
    std::vector<std::string> files_; ///< Of the database, which the session lists while the server lives.
};

} // namespace nomina
