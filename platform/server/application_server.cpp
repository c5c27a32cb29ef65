/*
 * Answers reads and changes through named providers, and lists itself in the session so that
 * connections can find it. A read takes its SQL from the request or else from the provider, and
 * adds the provider's order. A change needs a provider with a table, is checked for a repeated key
 * and is then written. Both look the provider up first, so an unknown name fails before the
 * database is touched. Menu paths come from the definition, once the credential has been accepted.
 */
#include "platform/server/application_server.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/text.hpp"
#include "platform/data/table_writer.hpp"
#include "platform/library/session.hpp"
#include "platform/server/connection.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace nomina {
namespace {

constexpr auto companiesSql = "SELECT COD_EMPR, INI_EMPR, NOM_EMPR, BMP_REPO, NIT_EMPR, PAI_EMPR FROM GN_EMPRE";
constexpr auto notesSql = R"(
SELECT ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, COD_FORM, TEX_NOTA
  FROM GN_NOTAS
 WHERE COD_EMPR = :COD_EMPR AND COD_FORM = :COD_FORM)";
constexpr auto userKindSql = "SELECT TIP_USUA FROM GN_USUAR WHERE UPPER(COD_USUA) = :user";
// The database's own words say nothing to a person about what to do, nor that nothing typed is lost.
constexpr auto busyReading = "Otro programa está usando la base de datos: espere unos momentos y vuelva a intentarlo.";
constexpr auto busyWriting =
    "Otro programa está usando la base de datos. Lo que escribió se conserva: espere unos momentos y guárdelo de nuevo.";
constexpr auto busyRemoving = "Otro programa está usando la base de datos y el registro no se eliminó: espere unos "
                              "momentos y vuelva a intentarlo.";

/// Whether the change gives its row a key that another row has.
bool repeatsKey(SDatabase& database, const Provider& provider, const RowChange& change) {
    if (change.kind == RowChange::Kind::remove)
        return false;
    std::vector<std::string> tests;
    std::vector<Variant> values;
    bool isNewKey = false;
    for (const auto& column : provider.key) {
        const std::size_t index = change.columns->find(column).value();
        // The column names the placeholder too: the key of GN_NOTAS gives "COD_EMPR = :COD_EMPR
        // AND COD_FORM = :COD_FORM", with the values in that same order.
        tests.push_back(fmt::format("{0} = :{0}", column));
        values.push_back(change.after[index]);
        // The key is new for an inserted row, which has no values before, or when one of its
        // columns changes. An update that keeps its key must not be looked up, since it would find
        // its own row and pass for a duplicate.
        isNewKey = isNewKey || change.before.empty() || change.before[index] != change.after[index];
    }
    const auto sql = fmt::format("SELECT 1 FROM {} WHERE {}", provider.table, fmt::join(tests, " AND "));
    // isNewKey is tested first, so a provider without key columns never runs the query, whose
    // WHERE would be empty.
    return isNewKey && !database.select(sql, values).isEmpty();
}

/// The files of an SQLite database, its own and those of any database attached to it, as SQLite found them. A
/// server's database has none.
std::vector<std::string> filesOf(SDatabase& database) {
    std::vector<std::string> files;
    if (database.product() != Product::sqlite)
        return files;
    // SQLite gives an empty file name for a database in memory, which has no file to list.
    for (const Row attached : database.select("PRAGMA database_list"))
        if (std::string file = attached.text("file"); !file.empty())
            files.push_back(std::move(file));
    return files;
}

} // namespace

// The login is fixed here, so a later change of user in the session does not alter it. Its last
// space marks where the password ends: "ANA x " accepts "ANA x " followed by anything, but not
// "ANA xy ".
ApplicationServer::ApplicationServer(SDatabase& database, ServerDefinition definition)
    : database_(database), definition_(std::move(definition)),
      login_(session().gStCodiUsua + " " + session().gStPassUsua + " "), files_(filesOf(database)) {
    // insert leaves an entry that is already there, so a definition that brings its own provider
    // under one of these three names keeps it.
    definition_.providers.insert({companiesProvider, {.sql = companiesSql, .order = "COD_EMPR"}});
    definition_.providers.insert(
        {notesProvider, {.sql = notesSql, .table = "GN_NOTAS", .key = {"COD_EMPR", "COD_FORM"}}});
    // Having no SQL of its own, it depends on the request's command text, sorted by its first
    // column. That text must therefore accept an ORDER BY at its end. Having no table, it refuses
    // changes.
    definition_.providers.insert({scratchProvider, {.order = "1"}});
    // A server with the same identity and name takes the place of the one listed before.
    session().servers[{definition_.guid, definition_.name}] = this;
    std::ranges::copy(files_, std::back_inserter(session().databaseFiles));
}

ApplicationServer::~ApplicationServer() {
    // Matching by address rather than by key spares a newer server that has taken over this one's
    // entry.
    std::erase_if(session().servers, [this](const auto& entry) { return entry.second == this; });
    // Only this server's own: another may stand on the same database.
    std::vector<std::string>& files = session().databaseFiles;
    // Removes one occurrence for each file: two servers on the same database list it twice, and
    // the other's entry must remain.
    for (const std::string& file : files_)
        if (const auto found = std::ranges::find(files, file); found != files.end())
            files.erase(found);
}

const Provider& ApplicationServer::provider(const std::string& name) const {
    const auto found = definition_.providers.find(name);
    if (found == definition_.providers.end())
        throw Error(fmt::format("El servidor {} no tiene el proveedor {}.", definition_.name, name));
    return found->second;
}

Dataset ApplicationServer::fetch(const ProviderRequest& request) {
    if (!request.databaseName.empty() && request.databaseName != definition_.databaseName)
        throw Error(
            fmt::format("El servidor {} no tiene la base de datos {}.", definition_.name, request.databaseName));
    const Provider& source = provider(request.providerName);
    std::string sql = request.commandText.empty() ? source.sql : request.commandText;
    // The order is added to the client's command text as well as to the provider's own SQL.
    if (!source.order.empty())
        sql += "\nORDER BY " + source.order;
    try {
        return database_.select(sql, request.values);
    } catch (const DatabaseBusyError&) {
        throw DatabaseBusyError(busyReading);
    }
}

void ApplicationServer::apply(const std::string& providerName, const RowChange& change) {
    const Provider& target = provider(providerName);
    if (target.table.empty())
        throw Error(fmt::format("El proveedor {} es de solo lectura.", providerName));
    // The key check reads the database and can meet a lock too, so it shares the try with the
    // write and ends in the same message.
    try {
        if (repeatsKey(database_, target, change))
            throw DatabaseError("No se puede guardar: ya existe un registro con la misma clave.");
        writeChange(database_, target.table, change);
    } catch (const DatabaseBusyError&) {
        throw DatabaseBusyError(change.kind == RowChange::Kind::remove ? busyRemoving : busyWriting);
    }
}

std::vector<std::string> ApplicationServer::BuscarPathProgramaArreglo(const std::vector<std::string>& programs,
                                                                      const std::string& credential,
                                                                      std::string& userKind, std::string& user) {
    if (!credential.starts_with(login_))
        throw Error("El usuario o la contraseña no son válidos.");
    // Both sides of the comparison are in upper case, so the case of the user's code does not
    // matter. Without a row, userKind stays as the caller gave it.
    if (const Dataset listed = database_.select(userKindSql, {toUpper(user)}); !listed.isEmpty())
        userKind = listed.text("TIP_USUA");

    std::vector<std::string> answers;
    answers.reserve(programs.size());
    for (const auto& list : programs)
        answers.push_back(pathsOf(list));
    return answers;
}

std::string ApplicationServer::pathsOf(std::string_view programs) const {
    std::vector<std::string> paths;
    for (const auto& code : splitCommaText(programs)) {
        const auto found = definition_.programPaths.find(code);
        // An unknown code still adds an empty path, so that each path keeps the position of its
        // code in the list.
        paths.push_back(found == definition_.programPaths.end() ? "" : found->second);
    }
    return joinCommaText(paths);
}

} // namespace nomina
