// Every message the program says below the window, in Czech and in English: the server check's
// findings, the file layer's failures, the command line's errors and its help. One table (messages.cpp) holds
// both texts of each; "{1}", "{2}"… stand for the arguments, the same ones in both languages.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "text/language.h"

namespace qm {

enum class Msg {
    // Words shared by several messages.
    Quoted,       ///< a name or a path inside a message
    FindingFatal, ///< the kind of a finding, in "FILE:LINE: kind: message"
    FindingWarning,
    NothingWritten,

    // The server check.
    CheckFileTooLarge,
    CheckRepeated,
    CheckPageLines,
    CheckScrollPacket,
    CheckNulByte,
    CheckNulByteInFile, ///< the same, for a file checked as it is (no --fix to offer)
    CheckLoneCrHeader,
    CheckLoneCrText,
    CheckControlByte,
    CheckControlByteInFile,
    CheckEofLine,
    CheckLongLine,
    CheckCutLine,
    CheckEofTextLine,
    CheckTitleEndsInCharacter,
    CheckAuthorEndsInCharacter,
    CheckTitleEndsInByte,
    CheckAuthorEndsInByte,
    CheckTextHeader,
    CheckBracketLine,
    CheckDuplicate,
    CheckInterruptedBook,
    CheckWhatPage, ///< what a dropped line ends, the object of the messages below
    CheckWhatScroll,
    CheckWhatBookHeader,
    CheckWhatSection,
    CheckTextDroppedLine,
    CheckIndentedHeader,
    CheckDroppedLineTextLost,
    CheckDroppedLine,
    CheckScriptTooLarge, ///< a script made from one text, too large for a script file

    // Characters the target's encoding lacks.
    UnfittedCharacters,
    UnfittedBookHint, ///< the command line's way to keep them
    UnfittedScrollHint,

    // Today's client laying a book out again.
    CheckClientJoin,
    CheckClientPages,
    CheckClientOverflow,
    CheckClientLost,
    CheckClientEncoding,
    ClientWidthTooWide,
    ClientTooManyLines,

    // Why the server skips a whole file.
    SkipFileTooLarge,
    SkipLongLine,
    SkipNulByte,

    // A shard's library.
    LibraryUnreadable,
    LibrarySameName,
    LibraryNotListed,
    LibraryStopped,
    LibraryQuietUnloaded, ///< the count of unloaded files that hold no book or scroll

    // Mending the library: renames, moves, hidden copies taken out.
    MendNameEmpty,
    MendNameTooLong,
    MendNameBytes,
    MendTextControl,
    MendTextTooLong,
    MendNameTaken,
    MendEntryGone,
    MendNoHeader,
    MendEncodingDiffers,
    MendPathRefused,
    MendSameFile,
    MendUnfinishedMove,
    MendUnfinishedFound,
    MendShownChanges,
    MendShownMoved,
    MendNewFileLoaded,
    MendTargetNotLoaded,
    MendStepRename,
    MendStepAdd,
    MendStepNew,
    MendStepRemove,
    MendStepRetitle,
    MendStepJournal,
    MendJournalDamaged,
    MendJournalUnremovable,
    MendTextEncoding,
    MendPatternNoRun,
    MendNothingToChange,
    UsageOneChange,
    UsageChangeOptions,
    UsageChangeAlone,
    CliNoSuchEntry,
    CliNoSuchCopy,
    CliDryRun,

    // The file layer.
    FileIsFolder,
    FileNotRegular,
    FileSymlinkLoop,
    FileUnreadablePermission,
    FileUnreadable,
    FileMissing,
    FileDiskFull,
    FileUnwritablePermission,
    FileUnwritable,
    FileReadOnly,
    FileBusy,
    LockPermission,
    LockUnopenable,
    LockNotRegular,
    LockUnavailable,
    ScriptExists,
    ScriptTooLarge,
    ScriptHasAll,
    NotAWholeNumber,
    StdinUnreadable, ///< standard input, as the file layer reads it
    StdinFolder,
    StdinDevice,

    // The player's font files.
    FontFileTooLarge,
    FontFileEmpty,
    FontUnicodeTableCut,
    FontUnicodeOffsetInTable,
    FontUnicodeOffsetPastEnd,
    FontUnicodeGlyphCut,
    FontUnicodeOverlap,
    FontUnicodeNoGlyph,
    FontAsciiCut,
    FontFolderMissing,
    FontFolderNotFolder,
    FontFolderUnreadable,
    FontUnicodeMissing,
    FontAsciiMissing,

    // The command line.
    CliOutOfMemory,
    CliUnfinished,
    CliLineBreakInValue,
    CliCannotWriteOutput,
    CliCannotWriteTemporary,
    CliNoSuchPath,
    CliFolderUnreadable,
    CliFolderUncreatable,
    CliNotFolder,
    CliExportExists,
    CliExtractNoSuchName,
    CliPreviewNoSuchName,
    CliPreviewNamesHere,
    CliPreviewPageCut,
    CliBatchNeedsPattern,
    CliBatchNoTexts,
    CliDuplicates,
    CliNoSettings,
    CliWidthBelowLines,
    CliNoBookText,
    CliNoScrollText,
    CliNothingWrittenFix,
    CliTerminalEncoding, ///< a script in a one-byte encoding goes to a terminal
    CliListNothing,
    CliDrawingModule,
    CliCannotDraw,
    CliPictureUncreatable,
    CliNoDrawing,
    CliModuleNoFolder,
    CliModuleUnopenable,
    CliModuleDamaged,
    CliModuleNotOwned,
    CliModuleUnloadable,
    CliModuleMissing,

    // Usage errors of the command line.
    UsageNameCommand,
    UsageUnknownCommand,
    UsageUnknownOption,
    UsageSeeHelp, ///< the line after a usage error
    UsageNeedsTarget,
    UsageAtLeast,
    UsageUnknownTarget,
    UsageUnknownEncoding,
    UsageUnknownInputEncoding,
    UsageUnknownOutputEncoding,
    UsageTooManyRows,
    UsageBookOption,
    UsageScrollOption,
    UsageDestinations,
    UsageForceWithNew,
    UsageReplaceWithAddTo,
    UsageReplaceOrKeep,
    UsageSeveralSources,
    UsageOutputEncodingTarget,
    UsageNameScriptOrFolder,
    UsageNameScript,
    UsageNameOneScript,
    UsageNameScriptAndName,
    UsageNameScriptAndNameIn,
    UsageNameServerFolder,
    UsageNameOneFolder,
    UsageForceWithExport,
    UsageNextNameAlone,
    UsageExportOrJson,
    UsageNextNamePattern,
    UsageNoSuchPage,
    UsagePageWithBook,

    // The command line's help: the overview, each command's usage text and its options' help.
    HelpOverviewHead, ///< the overview (quillmark-cli --help) before the commands
    HelpOverviewTail,
    HelpSummaryBook, ///< a command's line in the overview
    HelpSummaryScroll,
    HelpSummaryCheck,
    HelpSummaryList,
    HelpSummaryLibrary,
    HelpSummaryExtract,
    HelpSummaryPreview,
    HelpNeedsValue, ///< said of an option whose value is missing
    HelpBookHead,   ///< a command's usage text before its options
    HelpBookTail,   ///< …and after them
    HelpScrollHead,
    HelpScrollTail,
    HelpGroupInputOutput, ///< a heading over options
    HelpGroupBook,
    HelpGroupScroll,
    HelpGroupItem,
    HelpScriptTarget, ///< an option's help
    HelpScriptInputEncoding,
    HelpScriptOutput,
    HelpScriptOutputEncoding,
    HelpScriptAscii,
    HelpBookAddTo,
    HelpScrollAddTo,
    HelpScriptReplace,
    HelpScriptKeepDuplicates,
    HelpScriptNew,
    HelpScriptForce,
    HelpScriptFix,
    HelpBookWidth,
    HelpBookLines,
    HelpBookClientLayout,
    HelpBookClientFonts,
    HelpBookScript,
    HelpBookTitle,
    HelpBookAuthor,
    HelpBookLook,
    HelpBookMore1,
    HelpBookDclick,
    HelpScrollNumber,
    HelpItemRow,
    HelpCheckHead,
    HelpCheckTail,
    HelpCheckTarget,
    HelpCheckTargetNeeds,
    HelpCheckClientLayout,
    HelpCheckClientFonts,
    HelpListHead,
    HelpListTail,
    HelpListTarget,
    HelpLibraryHead,
    HelpLibraryTail,
    HelpLibrarySearch,
    HelpLibraryDuplicates,
    HelpLibraryJson,
    HelpLibraryNextName,
    HelpLibraryExport,
    HelpLibraryForce,
    HelpLibraryRename,
    HelpLibraryMove,
    HelpLibraryRetitle,
    HelpLibraryRemoveHidden,
    HelpLibraryRenumber,
    HelpLibraryTo,
    HelpLibraryTitle,
    HelpLibraryAuthor,
    HelpLibraryDryRun,
    HelpLibraryAt,
    HelpExtractHead,
    HelpExtractTail,
    HelpExtractWidth,
    HelpExtractTarget,
    HelpExtractClientLayout,
    HelpExtractOutputEncoding,
    HelpPreviewHead,
    HelpPreviewTail,
    HelpGroupOptions,
    HelpPreviewPage,
    HelpPreviewPng,
    HelpPreviewWidth,
    HelpPreviewTarget,
    HelpPreviewClientLayout,
    HelpPreviewClientFonts,

    // The window's record files and script file names.
    RecordDamaged,
    RecordsFolderUncreatable,
    RecordFileTooLarge,
    FileNameHasSeparator,
    FileNameRefused,
    PropertyLibraryUnread,
    PropertyLibraryFull,
    LibraryRecordWrongSize,
    LibraryTooManyRows,
    LibraryValueTooLong,

    Count
};

/// One message in both languages.
struct MessageText {
    Msg id;
    std::string_view czech;
    std::string_view english;
};

/// Every message, in the order of Msg.
std::span<const MessageText> messageCatalogue();

/// The text of `id` in `language`, its placeholders left as they are.
std::string_view messageText(Msg id, Language language);

/// `pattern` with "{1}"…"{9}" replaced by the arguments (a placeholder without one stays).
std::string formatMessage(std::string_view pattern, std::initializer_list<std::string_view> args);

/// The message `id` in the language of messages (messageLanguage()), or in `language`.
std::string message(Msg id, std::initializer_list<std::string_view> args = {});
std::string message(Language language, Msg id, std::initializer_list<std::string_view> args = {});

} // namespace qm
