#pragma once

#include "platform/data/client_dataset.hpp"

#include <QWidget>

namespace nomina {

/// Deletes the current row if the user confirms it.
void removeAfterAsking(QWidget* parent, SClientDataSet& dataset);

/// The buttons that walk and edit a dataset. Their object names are "first", "prior", "next", "last", "insert",
/// "delete", "edit", "post" and "cancel".
class TZNavegador : public QWidget {
public:
    enum class Buttons { moves, movesAndEdits };

    explicit TZNavegador(const TDataSource& source, Buttons buttons = Buttons::movesAndEdits);

private:
    struct Command;
    void addMoves();
    void addEdits();
    void add(Command command);
    void refresh();

    TDataSource source_;
    std::vector<std::pair<QWidget*, std::function<bool()>>> conditions_;
};

} // namespace nomina
