// The line printer. Output is appended to a file or device, piped to a
// command per print job (STACKWISE_PRINTER="|lp"), or made into a PDF per
// job ("pdf:PATH"). A job ends at each form feed and at the end of a print.
// Failures go to the error handler as printer failure codes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/failure.h"
#include "platform/pdf_pages.h"

namespace sw {

class Printer {
 public:
  virtual ~Printer() = default;
  void SetFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }
  // Called before the printer may keep the program waiting (a device being
  // opened, a job going to its command), so the screen shows meanwhile what
  // the program is doing.
  void SetWaitNotice(std::function<void()> notice) { onWait_ = std::move(notice); }
  // Says why a file path may not take the printer's output (one of the
  // collection's own files), empty when it may. A refused path is an
  // unavailable printer (68), and nothing is written.
  using OutputCheck = std::function<std::string(const std::string& path)>;
  void SetOutputCheck(OutputCheck check) { outputCheck_ = std::move(check); }
  // Asked about ten times a second while a file or device printer does not
  // take what is sent (a pipe nobody reads yet, a device that is busy): the
  // place to show that the program is printing. True cancels the print: what
  // is not yet written is dropped, and so is everything sent until the
  // next StartPrint; TakeCancel tells the print's loop once.
  void SetWaitCheck(std::function<bool()> check) { waitCheck_ = std::move(check); }
  // A new print begins: a cancel of the last one is forgotten.
  void StartPrint() { cancelled_ = false; }
  // True once after a cancel while waiting; the print should stop.
  bool TakeCancel() { return std::exchange(cancelReported_, false); }

  // Sends the characters as they are.
  void Print(std::string_view text) {
    if (!cancelled_) Send(text);
  }
  // The characters, then carriage return and line feed.
  void Line(std::string_view text = {});
  // Character 12 and a line end; the page ends the job.
  void FormFeed();
  // Ends a print job: a piped job goes to its command now.
  virtual void EndJob() {}
  // Drops what a failed job had gathered.
  virtual void AbandonJob() {}

 protected:
  virtual void Send(std::string_view text) = 0;
  void Fail(int code);
  void NoticeWait() {
    if (onWait_) onWait_();
  }
  bool Refuses(const std::string& path) const { return outputCheck_ && !outputCheck_(path).empty(); }
  // While waiting on the printer: true when the user cancelled the print.
  bool WaitCancelled() {
    if (cancelled_ || !waitCheck_ || !waitCheck_()) return cancelled_;
    cancelled_ = cancelReported_ = true;
    return true;
  }
  bool Cancelled() const { return cancelled_; }

 private:
  FailureHandler onFailure_;
  std::function<void()> onWait_;
  OutputCheck outputCheck_;
  std::function<bool()> waitCheck_;
  bool cancelled_ = false;
  bool cancelReported_ = false;
};

// Appends to a file (or device) path; PRN.TXT by default. The bytes are
// code page 437 as the printers of the DOS program took them, or go in
// another character set (STACKWISE_PRINTER_CHARSET=utf-8). Written in
// pieces without blocking: a pipe without a reader or a busy device is
// waited on with the wait check asked in between. The file is opened
// without following a link; a link or a directory in its place is an
// unavailable printer.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path, std::string charset = "")
      : path_(std::move(path)), charset_(std::move(charset)) {}
  void EndJob() override;
  void AbandonJob() override { EndJob(); }
  ~FilePrinter() override;

 protected:
  void Send(std::string_view text) override;

 private:
  // 0 once the file is open, else errno; -1 after a cancel.
  int OpenWaiting();
  // 0 once all is written, else errno; -1 after a cancel.
  // Writes what it can of `text`, which keeps what is still to write.
  int WriteWaiting(std::string_view& text);
  // Waits up to a tenth of a second for `fd` to take bytes (for a printer
  // not open yet, a tenth of a second); true when the print was cancelled.
  bool WaitAWhile(int fd);

  std::string path_;
  std::string charset_;  // empty: code page 437
  int fd_ = -1;
  bool madeEmpty_ = false;  // this job made the file, and nothing is in it yet
};

// Gathers a job and pipes it to a command (run by /bin/sh) when the job
// ends. What the command prints is thrown away, so it never lands on the
// screen. A command that cannot start is an unavailable printer (68), one
// that fails or dies a faulty one (25). The job goes in `charset` (the
// locale's, from PrinterFromEnvironment), or as code page 437 when empty.
class PipePrinter : public Printer {
 public:
  explicit PipePrinter(std::string command, std::string charset = "")
      : command_(std::move(command)), charset_(std::move(charset)) {}
  void EndJob() override;
  void AbandonJob() override { job_.clear(); }

 protected:
  void Send(std::string_view text) override { job_.append(text); }

 private:
  std::string command_;
  std::string charset_;
  std::string job_;
};

// Gathers a job and writes it as a PDF when the job ends. When the path is
// a folder, each job becomes a new file there, PRINT-YYYYMMDD-HHMMSS.pdf
// (with -2, -3 ... when that name is taken: no file is ever replaced);
// otherwise the path is the file, replaced whole by each job (never
// through a link: a link there is refused). A PDF that
// cannot be written is a printer failure: no folder or no right to write in
// it is an unavailable printer (68), a full disk out of paper (27).
class PdfPrinter : public Printer {
 public:
  PdfPrinter(std::string path, Paper paper) : path_(std::move(path)), paper_(paper) {}
  void EndJob() override;
  void AbandonJob() override { job_.clear(); }

 protected:
  void Send(std::string_view text) override { job_.append(text); }

 private:
  // 0 when the job was written, else the printer failure code.
  int WriteJob() const;
  int WriteIntoFolder(const std::string& pdf) const;
  int ReplaceFile(const std::string& pdf) const;

  std::string path_;
  Paper paper_;
  std::string job_;
};

// Keeps everything printed, for tests.
class MemoryPrinter : public Printer {
 public:
  const std::string& Output() const { return output_; }
  void Clear() { output_.clear(); }
  // The next Send fails with this code (0: none).
  void FailNext(int code) { failNext_ = code; }

 protected:
  void Send(std::string_view text) override;

 private:
  std::string output_;
  int failNext_ = 0;
};

// The printer STACKWISE_PRINTER names, PRN.TXT in the current directory by
// default; "pdf:PATH" pages on the paper of PaperFromEnvironment. A command
// gets the locale's character set, a file or device code page 437 unless
// STACKWISE_PRINTER_CHARSET is utf-8.
std::unique_ptr<Printer> PrinterFromEnvironment();

}  // namespace sw
