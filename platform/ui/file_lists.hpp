#pragma once

class QObject;

namespace nomina {

/// Has every list of files that the program shows know a file by its name and kind alone, never by what it holds.
///
/// Guessing a file's type from its first bytes means opening it, and closing any descriptor of a file drops every
/// POSIX lock that the process holds on it. SQLite keeps its locks there: a listing of the folder of an open database
/// would leave the next program that opens the database believing itself alone, so that it checkpoints and deletes
/// the log that this process goes on writing its saves into, where nobody else sees them.
///
/// Their sizes and dates are in the screen's language rather than in the system's, which may be none.
///
/// It covers Qt's own dialogs, the print dialog's file chooser and its name completion included, and puts Qt's file
/// dialog in place of the desktop's, which would read the files inside this process beyond our reach. It lasts as long
/// as the owner, so that nothing of it outlives a module that is unloaded, and then gives the desktop's dialog back.
void listFilesByNameOnly(QObject& owner);

} // namespace nomina
