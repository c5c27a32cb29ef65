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
