#pragma once

#include "platform/data/dataset.hpp"

#include <string>
#include <vector>

namespace nomina {

/// What a client dataset asks of a provider.
struct ProviderRequest {
    std::string providerName;
    std::string databaseName; ///< Empty for the server's own database.
    std::string commandText;  ///< Empty for the provider's own statement.
    std::vector<Variant> values;
};

/// An application server, as its clients see it.
class RemoteServer {
public:
    virtual ~RemoteServer() = default;

    virtual Dataset fetch(const ProviderRequest& request) = 0;
    virtual void apply(const std::string& providerName, const RowChange& change) = 0;

    /// Where the suite keeps some programs. Each element of `programs` is a comma text of program codes, answered by a
    /// comma text of as many paths. The server may correct the kind of user and the user's code.
    virtual std::vector<std::string> BuscarPathProgramaArreglo(const std::vector<std::string>& programs,
                                                               const std::string& credential, std::string& userKind,
                                                               std::string& user) = 0;
};

/// The items between commas or blanks; double quotes group an item, and a doubled one inside stands for itself.
std::vector<std::string> splitCommaText(std::string_view text);
/// Each item in double quotes, separated by commas.
std::string joinCommaText(const std::vector<std::string>& items);

} // namespace nomina
