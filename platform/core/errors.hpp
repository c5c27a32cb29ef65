#pragma once

#include <stdexcept>

namespace nomina {

/// A failure whose message is meant for the user, and so is in Spanish.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A value that cannot be read as the type asked for.
class ConversionError : public Error {
public:
    using Error::Error;
};

/// A failure of the database or of the connection to it.
class DatabaseError : public Error {
public:
    using Error::Error;
};

/// A failure after which no later statement fares better, so that it is not one of the failures that a run logs and
/// goes past: it is no Error, and passes through their handlers to whoever can stop the run.
class RunStoppingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The database, or the disk under it, has no room left for what is written, until room is made.
class StorageFullError : public RunStoppingError {
public:
    using RunStoppingError::RunStoppingError;
};

/// The connection to the database server is gone, with whatever its open transaction held.
class ConnectionLostError : public RunStoppingError {
public:
    using RunStoppingError::RunStoppingError;
};

/// A write that the connection held back, to send it with a later statement, failed there. The failure is the write's
/// and never the later statement's own, whatever its kind; the transaction can then only be rolled back.
class EarlierWriteError : public DatabaseError {
public:
    EarlierWriteError(const std::string& message, int owner) : DatabaseError(message), owner_(owner) {}
    /// The number that the writer gave the write for its own, such as the code of what it stores; 0 for none.
    int owner() const { return owner_; }

private:
    int owner_;
};

/// A table or column that does not exist, in the database or in a dataset. Optional features fall back on it.
class MissingObjectError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

/// Another connection held a lock for longer than the statement would wait for it. Nothing was changed, and the same
/// statement may succeed once the lock is gone.
class DatabaseBusyError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

} // namespace nomina
