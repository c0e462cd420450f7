// Files of the collection directory: fixed-length record files, text files
// read and written whole, and the directory operations. Names are looked up
// without regard to letter case; new files are created in capitals. A
// failing operation hands its failure code to the handler, which either
// returns (the operation is tried again) or throws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/file_door.h"

namespace sw {

// How copies of new files are made without a name and named (disk.cc).
class UnnamedCopies;

// Makes room in the process's table of descriptors for copies of many new
// files that ReplaceFiles holds open until they are named (raising the
// soft limit on open files toward the hard one). Called before any thread
// of the process starts: the table grown while threads run stops them all
// a while. Without it, every copy has a temporary's name.
void ReserveRoomForCopies();

class DiskServices {
 public:
  // Works on the files of this directory.
  explicit DiskServices(std::string directory = ".");
  ~DiskServices();
  DiskServices(const DiskServices&) = delete;
  DiskServices& operator=(const DiskServices&) = delete;

  void SetFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }

  // What the last failure met: the file's name and the reason in words
  // ("disk full", "permission denied", "not a regular file (a symbolic
  // link)"), and the data file a save was writing when it failed.
  struct Problem {
    std::string name;
    std::string reason;
    bool notRegular = false;    // a link, a directory or a device was refused
    int recordFile = 0;         // 1 or 2 when it was a record file's open
    bool recordWrite = false;   // a record written at once into the data file
    std::string savingDataFile; // set while the safe save of that file failed
  };
  const Problem& LastProblem() const { return problem_; }
  // Hands a failure to the handler with the file and the reason it met.
  void FailOn(int code, const std::string& name, const std::string& reason);
  // Hands the failure of a data file's whole save to the handler (the last
  // problem's words kept): returning means "save again".
  void FailSaving(int code, const std::string& dataFile);

  // While one lives, failures are thrown as Failure instead of going to the
  // handler: the caller takes the whole operation back and asks once.
  class FailuresThrown {
   public:
    explicit FailuresThrown(DiskServices& disk) : disk_(disk) { ++disk_.throwFailures_; }
    ~FailuresThrown() { --disk_.throwFailures_; }
    FailuresThrown(const FailuresThrown&) = delete;
    FailuresThrown& operator=(const FailuresThrown&) = delete;

   private:
    DiskServices& disk_;
  };
  // For tests: sets the program's one file fault hook (platform/file_door.h)
  // until another is set or these services end; it sees the operations of
  // every file, these services' own by the names they were given.
  using FaultHook = FileFaultHook;
  void SetFaultHook(FaultHook hook);

  const std::string& Directory() const { return directory_; }

  // A whole file's bytes, opened for reading only (never through a link,
  // never waiting on a pipe planted in its place) and read in one go: for
  // the commands that go through a whole collection. A failure is raised.
  std::string ReadWholeFile(const std::string& name);

  // A read-only collection (one whose lock cannot be made): every file is
  // opened for reading only, a missing record file reads as an empty one
  // and nothing is created, written or removed.
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool ReadOnly() const { return readOnly_; }

  // Record files: number 1 is the file being worked on, 2 a temporary copy.
  // A missing file is created empty; `truncate` empties an existing one. A
  // file that cannot be written (no write permission for anyone, or none
  // for this user, or on a read-only disk) is opened for reading only.
  void OpenRecordFile(const std::string& name, int number, int recordLength,
                      bool truncate = false);
  // Opens an existing record file for reading only; a missing one is
  // failure 53.
  void OpenRecordFileToRead(const std::string& name, int number, int recordLength);
  // False when record file `number` was opened for reading only.
  bool CanWrite(int number) const;
  // True when record file `number` is no longer the file as this program
  // read or last wrote it: another program replaced it or wrote into it.
  // A file removed meanwhile is not changed (nothing would be overwritten).
  bool ChangedOutside(int number);
  int64_t FileLength(int number);
  // A fresh, empty record file as file `number`, under a name no file had
  // (created exclusively in the directory, never through an existing name).
  // The fault hook sees it as `role`; a temporary that a crash left behind
  // is never reused. Its mode is that of `replaces` when that file exists.
  void OpenTemporaryRecordFile(const std::string& role, int number, int recordLength,
                               const std::string& replaces);
  // Pushes temporary file `number` to the disk, closes it and renames it
  // over `name` in one step.
  void ReplaceWithTemporary(int number, const std::string& name);
  // Closes temporary file `number` and removes it.
  void DiscardTemporary(int number);

  // Records count from 1. A record past the end reads as zero bytes.
  void GetRecord(int number, int64_t record, void* buffer);
  void PutRecord(int number, int64_t record, const void* buffer);
  // The whole of record file `number`, a part record at its end included.
  std::string ReadWholeFile(int number);
  // Writes `bytes` to a new file "NAME.BAK" beside `name`, or, when that is
  // taken, to the first free "NAME.2.BAK", "NAME.3.BAK" ...: never over an
  // older backup, created exclusively. Returns the name written.
  std::string WriteBackup(const std::string& name, const std::string& bytes);
  // Writes `bytes` to a new file beside `name` that says it holds this
  // program's copy of a file changed outside: the extension's first letter
  // becomes K (TOPSBSBL.D92 gives TOPSBSBL.K92, SW_USER.DAT SW_USER.KAT),
  // and when that is taken the name's last two letters count on
  // (TOPSBS02.K92, ...). Created exclusively, never over a file; the
  // notice hears of it. Returns the name written.
  std::string WriteKeptCopy(const std::string& name, const std::string& bytes);
  // Told of each copy kept beside a file changed outside (not while
  // failures are thrown: nobody is at the screen then).
  using KeptCopyNotice = std::function<void(const std::string& name, const std::string& kept)>;
  void SetKeptCopyNotice(KeptCopyNotice notice) { keptCopyNotice_ = std::move(notice); }
  // Writes a run of records in one go (the whole table of a save).
  void PutRecords(int number, int64_t firstRecord, const void* buffer, size_t count);
  // Pushes the file's data to the disk.
  void Flush(int number);
  void Close(int number);
  void CloseAll();
  bool IsOpen(int number) const;
  // The name the file was opened under.
  std::string OpenName(int number) const;

  // Text files, lines ended by CR LF (a line feed alone is read the same).
  // A missing file is failure 53.
  std::vector<std::string> ReadTextFile(const std::string& name);
  // Replaces the file with these lines, each written with CR LF. The new
  // contents reach the disk before they replace the old. A file this
  // program read and another program changed since is not replaced: the
  // lines go to a kept copy beside it (WriteKeptCopy).
  void WriteTextFile(const std::string& name, const std::vector<std::string>& lines);
  // Whether a whole-file write waits for the disk (platform/file_door.h):
  // a file that can be made again from the others (a report) need not.
  using Durability = sw::Durability;
  // The same for text already joined, its CR LF line ends included: a long
  // report is written without being split into lines and joined again.
  void WriteTextBytes(const std::string& name, const std::string& text, Durability durability);
  // The same under exactly `name`, its letter case kept, without looking for
  // a file of another case: a file the user names, not one of the collection.
  void WriteNamedFile(const std::string& name, const std::string& bytes, Durability durability);
  // Appends lines to a file, creating it. All or nothing: a failed append
  // leaves the file as it was, so no half line is ever glued to the next.
  void AppendTextFile(const std::string& name, const std::vector<std::string>& lines);

  // Replaces many files, each with its whole new contents, for the price of
  // one wait for the disk: every copy is written under a fresh temporary
  // name, all of them are synced at once, then each is renamed over its
  // file. A file that is new has its copy made with no name at all, where
  // the file system can, and linked in place of that rename: a crash
  // before leaves nothing of it. A crash at any moment leaves each file
  // either old or new (a new one absent or whole). When a
  // copy cannot be written, every copy is removed and no file has changed;
  // a rename that fails leaves the files renamed before it replaced. The
  // one sync is of the whole file system (syncfs), so whatever was written
  // in it before the call, a journal of what the renames will do included,
  // is on the disk before the first rename.
  // The files `given` names are replaced after `files`, each with the
  // bytes given with its copy (GiveAhead); a failure then is thrown, never
  // retried, since those bytes are gone once their copy is written.
  void ReplaceFiles(const std::vector<std::pair<std::string, std::string>>& files,
                    const std::vector<std::string>& given = {});
  // Writes a copy of a file's likely new contents ahead of its
  // ReplaceFiles, on threads of its own while the caller goes on: only the
  // temporary, never synced or renamed here. ReplaceFiles takes a copy for
  // a file whose bytes came out the same and writes the others itself; a
  // copy it does not take, and every copy when no ReplaceFiles comes, is
  // removed (DiscardAhead, or when these services end). Nothing is written
  // ahead while a fault hook is set or the collection is read-only. The
  // bytes are the caller's, never copied: they must stay as they are,
  // neither changed nor freed, until ReplaceFiles or DiscardAhead returns;
  // a file given to ReplaceFiles in these very bytes is not compared again.
  void WriteAhead(const std::string& name, std::string_view bytes);
  // The same for the new contents themselves, given away: they are held
  // only until the copy is written (or, when none can be written ahead,
  // until ReplaceFiles writes it), so a save of many files holds no more
  // than the copies being written. The file is replaced only when
  // ReplaceFiles names it among those given; DiscardAhead drops them too.
  void GiveAhead(const std::string& name, std::string bytes);
  void DiscardAhead();

  void DeleteFile(const std::string& name);
  // Removes a file if it is there, reporting nothing: the clean-up after a
  // failed write, when the failure itself is already on its way.
  void DiscardFile(const std::string& name);
  // Renames in one step, replacing a file of the new name.
  void RenameFile(const std::string& oldName, const std::string& newName);
  bool FileExists(const std::string& name);
  // False for a file of the directory no one may write (mode 444, a DOS
  // copy's read-only flag) or this user may not; true for a missing one.
  bool MayWriteFile(const std::string& name);
  // The names among `names` that MayWriteFile refuses, found in one reading
  // of the directory: a name no entry has is not read-only.
  std::vector<std::string> ReadOnlyAmong(const std::vector<std::string>& names);
  // Removes the temporary files that programs which died in a save left
  // behind. Only for the holder of the directory's lock: no save of another
  // program can be running then.
  void RemoveLeftoverTemporaries();
  // The names of the temporary files left in the directory.
  std::vector<std::string> LeftoverTemporaries();
  // True when the directory has an entry of that name of any kind (a file
  // that cannot be read, a directory, a link): a name that is taken.
  bool NameTaken(const std::string& name);
  // Why a file cannot be read, in words ("not found", "permission denied",
  // "not a regular file (a directory)"); empty when it can be.
  std::string WhyUnreadable(const std::string& name);
  // Names of the directory entries that match a pattern of "?" and "*"
  // (name part and extension compared separately, in capitals).
  std::vector<std::string> FindFiles(const std::string& pattern);

  // Free bytes on the directory's file system, clamped to 2147483647; -1
  // when it cannot be asked.
  int64_t FreeDiskSpace();
  std::string CurrentDirectory() const;

  // Hands a failure code to the handler (for failures found by callers,
  // such as a text file shorter than its layout).
  void Fail(int code);

  // The path of a name in the directory: an existing file of any letter
  // case, else the name in capitals.
  std::string PathOf(const std::string& name);

 private:
  // What identifies a file's contents as read: a file replaced, written or
  // touched since differs in it.
  using Fingerprint = FileStamp;
  struct RecordFile {
    int fd = -1;
    int recordLength = 0;
    std::string name;
    std::string path;  // where a temporary file really is
    bool temporary = false;
    bool readOnly = false;
    bool absent = false;  // a missing file of a read-only collection
    Fingerprint seen;
  };
  static Fingerprint FingerprintOf(const void* stat);
  // Ends one try of opening a record file: holds `fd` in `file` when it is
  // open (true); else hands the failure to the handler (false: try again).
  bool HoldOpened(RecordFile& file, int fd, int err, const std::string& reason, const std::string& name,
                  const std::string& path, int number, int recordLength, bool readOnly);
  // True when a text file read before is no longer as it was read.
  bool TextChangedOutside(const std::string& name);
  // Creates the first free name `nameFor(1)`, `nameFor(2)`, ... exclusively
  // and writes `bytes` into it; returns the name.
  std::string WriteExclusive(const std::function<std::string(int)>& nameFor, const std::string& bytes,
                             unsigned mode);
  RecordFile& File(int number);
  const RecordFile* FindFile(int number) const;
  int Fault(const std::string& operation, const std::string& name);
  static Problem ProblemOf(const std::string& name, const std::string& reason,
                           bool notRegular = false, int recordFile = 0);
  // Hands a code to the handler, keeping the problem's words as they are.
  void Raise(int code);
  void WriteWhole(const std::string& name, const std::string& bytes, Durability durability,
                  bool exactName = false);
  // Fails with the errno's code and words for `name`.
  void FailErrno(int err, const std::string& name, int recordFile = 0, bool recordWrite = false);
  // Opens an existing or new file of the directory without following a
  // link, refusing what is not a regular file. -1 with the failure's words
  // in `reason` (errno in `err`, 0 for a refusal).
  // `length`, when given, gets the file's length, and the descriptor keeps
  // O_NONBLOCK (a regular file never blocks): for a file only read whole.
  int OpenRegular(const std::string& path, int flags, int& err, std::string& reason, int64_t* length = nullptr);
  void SyncDirectory();
  // Hands a file door's failure to the handler: a refusal as permission
  // denied, an errno as its code.
  void FailOutcome(const FileOutcome& outcome, const std::string& name);

  class AheadWriter;
  // True once the threads that write ahead are running.
  bool StartWritingAhead();
  std::unique_ptr<UnnamedCopies> unnamed_;  // made with the first copy; outlives ahead_
  UnnamedCopies& Unnamed();
  std::unique_ptr<AheadWriter> ahead_;
  std::unordered_map<std::string, std::string> given_;  // given bytes nothing writes ahead

  std::string directory_;
  RecordFile files_[2];
  FailureHandler onFailure_;
  bool setFaultHook_ = false;
  Problem problem_;
  int throwFailures_ = 0;
  bool readOnly_ = false;
  KeptCopyNotice keptCopyNotice_;
  // The text files read, by name in capitals, as they were read or last
  // written by this program.
  std::unordered_map<std::string, Fingerprint> textSeen_;
};

// True for the names of the program's temporary files: hidden, "." and
// "SW" and six letters or digits, ".TMP". A crash may leave one behind; a
// file of the collection's own (SWAPLIST.TMP, the DOS program's
// SWFILES.TMP) never has such a name.
bool IsTemporaryName(const std::string& name);

// True when a file name (8 + 3) matches a pattern of "?" and "*".
bool NameMatches(const std::string& pattern, const std::string& name);

}  // namespace sw
