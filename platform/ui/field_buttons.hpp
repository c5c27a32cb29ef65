#pragma once

#include "platform/ui/field_controls.hpp"

namespace nomina {

using TextLines = std::vector<std::string>;

/// A button that fills one field, and is enabled while its dataset takes input.
class FieldButton : public ActionButton {
public:
    const std::string& LeerCampo() const { return field_; } ///< The field's name.
    const TDataSource& GetDataSource() const { return source_; }

protected:
    FieldButton(Glyph glyph, const QString& hint, const TDataSource& source, std::string field);

private:
    TDataSource source_;
    std::string field_;
};

/// Asks for a time of day, through the dialog that its OnClick opens.
class TZsHora : public FieldButton {
public:
    TZsHora(const TDataSource& source, std::string field);
};

/// Asks for a date on a calendar, and writes it.
class TZsFecha : public FieldButton {
public:
    TZsFecha(const TDataSource& source, std::string field);

private:
    void pickDate();
};

/// The settings and the results of a list of values.
struct Lookup {
    int Tag = 0; ///< 0 lists every row at once; any other value asks for criteria first.
    std::string DataBaseName;
    SClientDataSet* DataSet = nullptr; ///< Receives the chosen values, if there is one.
    TextLines Query;
    TextLines Variables;     ///< The query's columns to take from the chosen row.
    TextLines Destino;       ///< The field of DataSet that receives each of them.
    std::string Titulo;      ///< The dialog's title.
    TextLines Titulos;       ///< A title for each of the query's columns.
    std::string LookUpField; ///< One more column to take.

    TextLines Valores;       ///< The values of Variables in the row chosen last.
    std::string LookUpValue; ///< The value of LookUpField in that row.
};

/// The button of a list of values.
///
/// The choice goes into DataSet only while its row is being edited or inserted: a click starts no edit of its own, so
/// that a look at the list never changes a stored row. The chosen values always reach Valores.
class TZPField : public ActionButton, public Lookup {
public:
    TZPField(const QString& name, Lookup lookup);

    /// Writes the query and shows the list.
    std::function<void(TZPField&)> OnLookup;

private:
    std::optional<TDataSource> source_;
};

} // namespace nomina
