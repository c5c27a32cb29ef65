#pragma once

#include "platform/data/client_dataset.hpp"

#include <map>

class QLabel;

namespace nomina {

/// Turns the labels of code fields into links that tell which program of the suite keeps each code.
class TZInfoAyuda {
public:
    explicit TZInfoAyuda(const TDataSource& source) : dataset_(source.dataset()) {}

    /// Gives each label the path of its program. One without a path is left as a plain label.
    void AsignarEventosMouseDown(const std::vector<QLabel*>& labels, const std::vector<std::string>& paths);
    /// Says that the label's `field` holds what its program calls `key`.
    void CrearLlavesInformacion(std::string key, std::string field, QLabel* label);

private:
    struct Link {
        std::string caption;
        std::string path;
        std::string key;
        std::string field;
    };

    Link& linkOf(QLabel* label);
    std::string describe(const Link& link) const;

    const SClientDataSet& dataset_;
    std::map<QLabel*, Link> links_;
};

} // namespace nomina
