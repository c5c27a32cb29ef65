#pragma once

#include "platform/data/field.hpp"
#include "platform/data/remote_server.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nomina {

class TDataSource;

enum class DatasetState { closed, browsing, editing, inserting };

/// The rows of a screen, which a provider of the application server reads and stores.
///
/// Unlike a Dataset it tells its handlers and its data sources of every move and change. As a Row it is its current
/// row, with the pending edit if there is one. Leaving a row posts its edit, and stays on it when that fails.
class SClientDataSet : public Row {
public:
    struct Definition {
        std::string providerName;
        std::string commandText;    ///< Empty for the provider's own statement.
        std::vector<TField> fields; ///< When there are none, each opening takes those of its rows.
    };
    using Handler = std::function<void()>;

    explicit SClientDataSet(Definition definition);
    SClientDataSet(const SClientDataSet&) = delete;
    SClientDataSet& operator=(const SClientDataSet&) = delete;

    RemoteServer* remoteServer = nullptr;
    std::string databaseName;
    std::string commandText;
    /// Datasets that are read again when this one changes. Their edits are posted first, so that none is lost.
    std::vector<SClientDataSet*> details;

    Handler AfterOpen, AfterClose, AfterScroll;
    Handler OnNewRecord, AfterInsert, AfterEdit, BeforePost, AfterPost, AfterCancel, AfterDelete;
    /// Fills the current row's calculated fields, which start out null, through setCalculated().
    Handler OnCalcFields;

    const std::vector<TField>& fields() const { return fields_; }
    /// Without regard to case. Throws MissingObjectError.
    const TField& fieldByName(std::string_view name) const;
    TField& fieldByName(std::string_view name);
    std::string displayText(std::string_view name) const;

    /// Reads the rows afresh, with `condition` appended to the command text and these values for the parameters of
    /// both, in order of appearance. When they cannot be read the dataset is left as it was.
    void open(std::vector<Variant> values = {}, std::string_view condition = {});
    /// Drops the rows and any pending edit.
    void close();

    DatasetState state() const { return state_; }
    bool isOpen() const { return state_ != DatasetState::closed; }
    bool isEditing() const { return state_ == DatasetState::editing || state_ == DatasetState::inserting; }

    /// Stored rows; one being inserted does not count yet.
    std::size_t rowCount() const { return rows_.size(); }
    bool isEmpty() const { return rows_.empty(); }
    /// A row being inserted stands after the last.
    std::size_t position() const { return state_ == DatasetState::inserting ? rows_.size() : position_; }
    Row rowAt(std::size_t row) const;
    /// Beyond the end it moves to the last row.
    void moveTo(std::size_t row);

    /// The position of the first row with exactly this value.
    std::optional<std::size_t> find(std::string_view name, const Variant& value) const;
    /// Moves to that row, and says whether there is one.
    bool locate(std::string_view name, const Variant& value);

    void append();
    /// Edits the current row, or appends one to an empty dataset. Does nothing during an edit.
    void edit();
    /// A text is read as the field's type and cut to its width. A refused value leaves the old one.
    void set(std::string_view name, const Variant& value);
    void setCalculated(std::string_view name, Variant value);
    /// Stores the row at once. A post that fails leaves the edit pending.
    void post();
    void cancel();
    void remove();

    /// Whether the pending edit holds more than the defaults and stamps of its handlers.
    bool isModified() const { return isEditing() && modified_; }
    /// Posts the pending edits of the details and of this dataset, and cancels those that changed nothing.
    void finishEdit();

    /// While disabled, the controls on this dataset take no input.
    void setControlsEnabled(bool enabled);
    bool controlsEnabled() const { return controlsEnabled_; }

private:
    friend class TDataSource;
    using Record = std::vector<Variant>;

    std::size_t indexOf(std::string_view name) const;
    void describeColumns();
    void load(const Dataset& fetched);
    Record& currentRecord() { return isEditing() ? pending_ : rows_[position_]; }
    void pointAtCurrentRow();
    void calculate();
    void beginEdit(DatasetState state, Record record, const Handler& prepare);
    void finishDetailEdits();
    void checkRequiredFields() const;
    void send(RowChange::Kind kind) const;
    RemoteServer& server() const;
    void requireOpen() const;

    void enter(DatasetState state);
    void collectInput();
    void announceState();
    void announceData(std::string_view field = {});

    std::string providerName_;
    std::vector<TField> fields_;
    bool takesFieldsFromRows_;
    std::optional<Columns> layout_;
    std::vector<Record> rows_;
    Record pending_;
    std::size_t position_ = 0;
    DatasetState state_ = DatasetState::closed;
    bool modified_ = false;
    bool controlsEnabled_ = true;
    std::vector<TDataSource*> sources_;
};

/// Follows a client dataset, which must outlive it, on behalf of a form or a control.
class TDataSource {
public:
    explicit TDataSource(SClientDataSet& dataset);
    ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    SClientDataSet& dataset() const { return dataset_; }

    /// The dataset opened, closed, began or ended an edit, or had its controls switched on or off.
    std::function<void()> OnStateChange;
    /// One field changed or, when no field is named, the rows or the position.
    std::function<void(std::string_view field)> OnDataChange;
    /// The edit is about to end: what the user has typed must be written now.
    std::function<void()> OnUpdateData;

private:
    SClientDataSet& dataset_;
};

} // namespace nomina
