#pragma once

#include "platform/data/client_dataset.hpp"
#include "platform/ui/icons.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace nomina {

/// Whether the controls on a dataset may change it.
bool takesInput(const SClientDataSet& dataset);

/// A button that takes no focus and whose failures are shown.
class ActionButton : public QToolButton {
public:
    ActionButton(Glyph glyph, const QString& hint);

    std::function<void()> OnClick;
};

/// Shows a field and edits it. Typing starts the dataset's edit; the text is written on leaving, Enter or posting.
class FieldEdit : public QLineEdit {
public:
    FieldEdit(const TDataSource& source, std::string field);

    /// Makes F4 click a button that helps to fill the field.
    void setHelper(QAbstractButton* button) { helper_ = button; }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void beginTyping();
    void write();
    void refresh();

    TDataSource source_;
    std::string field_;
    QAbstractButton* helper_ = nullptr;
    std::optional<QString> typed_; ///< Not yet written to the field.
    bool isStartingEdit_ = false;
};

/// A field that holds 'S' when ticked and 'N' when not.
class FieldCheckBox : public QCheckBox {
public:
    FieldCheckBox(const QString& caption, const TDataSource& source, std::string field);

private:
    void write(bool ticked);
    void refresh();

    TDataSource source_;
    std::string field_;
};

/// A combo box that shows titles and keeps a code for each.
class TZsCmbCodigo : public QComboBox {
public:
    TZsCmbCodigo();

    void addEntry(std::string_view code, std::string_view title);
    std::string code() const;
    void selectCode(std::string_view code);
};

} // namespace nomina
