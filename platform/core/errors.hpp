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

/// A table or column that does not exist, in the database or in a dataset. Optional features fall back on it.
class MissingObjectError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

} // namespace nomina
