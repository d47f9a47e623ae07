#pragma once

#include <string>

namespace qm {

/// Why a store operation failed; the window and the command line choose their reaction by it.
enum class Failure {
    None,
    Missing,     ///< the file does not exist (or the path names a folder where a file must exist)
    Damaged,     ///< the file is shorter than one record
    Unreadable,  ///< the file exists but cannot be read (no permission, a folder in its place)
    Unwritable,  ///< the file cannot be created, written or replaced; the old file is as it was
    Exists,      ///< a new file would overwrite an existing one
    Invalid,     ///< the input is refused before anything is touched (a bad number, a bad file name)
    LibraryFull, ///< an insert into a library that already holds 100 keys
    NotLoaded,   ///< the record was never read, so writing it would destroy the file
    TooLarge,    ///< the file would grow past what the game server loads; it is as it was
};

/// Outcome of a store operation: success, or a failure kind with a short message (in the language of messages) that
/// names the file or the text and what went wrong (UTF-8; the window converts it where it shows it). No exceptions
/// leave the store layer.
struct Result {
    Failure failure = Failure::None;
    std::string message;

    bool ok() const { return failure == Failure::None; }
    explicit operator bool() const { return ok(); }

    static Result success() { return {}; }
    static Result fail(Failure kind, std::string text) { return { kind, std::move(text) }; }
};

} // namespace qm
