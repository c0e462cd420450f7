#include "widgets/field_editor.h"

#include <algorithm>

#include "text/convert.h"

namespace sw {

namespace {

// Where the insert/overstrike indicator stands: on the lower edge of the
// editing help window.
constexpr int kIndicatorRow = 6;
constexpr int kIndicatorColumn = 5;

// Extended keys become the control codes the editor acts on.
constexpr int kNoAction = 0;  // Home and End, after moving the cursor
constexpr int kOtherExtended = 1;
constexpr int kRightCode = 4;
constexpr int kDelCode = 7;
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kLeftCode = 19;
constexpr int kInsCode = 22;
constexpr int kEsc = 27;
constexpr int kCtrlBackspace = 127;

// The first field of a form shows the indicator when the editor starts.
bool IsFirstField(int fieldNumber) {
  return fieldNumber == 1 || fieldNumber == 2 || fieldNumber == 21;
}

class LineEditor {
 public:
  LineEditor(Ui& ui, EditorFlags& flags, FieldEdit& edit)
      : ui_(ui), con_(ui.console()), flags_(flags), edit_(edit) {}

  void Run() {
    Start();
    while (!HandleKey(con_.GetKey())) {
    }
    Finish();
  }

 private:
  int Length() const { return static_cast<int>(text_.size()); }
  bool AtEndColumn() const { return index_ == width_; }

  void UseTextColor() { con_.SetColor(15, ui_.Pick(1, 0)); }

  void Start() {
    flags_.cancelled = false;
    row_ = edit_.row != 0 ? edit_.row : con_.CursorRow();
    column_ = edit_.column != 0 ? edit_.column : con_.CursorColumn();
    width_ = std::max(edit_.width, 0);
    initial_ = edit_.text.substr(0, static_cast<size_t>(width_));
    text_ = initial_;
    index_ = Length();
    UseTextColor();
    con_.Locate(row_, column_);
    con_.Print(std::string(static_cast<size_t>(width_), ' '));
    if (IsFirstField(edit_.fieldNumber)) ShowModeIndicator();
    con_.Locate(row_, column_);
    con_.Print(text_);
    ShowCursorAtIndex();
  }

  // Leaves the field: the text once more, the cursor hidden at its start.
  void Finish() {
    con_.HideCursor();
    PrintText();
    con_.Locate(row_, column_);
    edit_.text = text_;
  }

  void ShowModeIndicator() {
    con_.HideCursor();
    con_.SetColor(ui_.Pick(15, 0), ui_.Pick(2, 7));
    con_.Locate(kIndicatorRow, kIndicatorColumn);
    con_.Print(flags_.insertMode ? " INSERT " : " OVRSTR ");
    UseTextColor();
  }

  void ShowCursorAtIndex() {
    con_.Locate(row_, column_ + index_);
    if (flags_.insertMode)
      con_.ShowTallCursor();
    else
      con_.ShowThinCursor();
  }

  // The text filled out to the field's width, so that a removed character
  // or a longer text given up by Esc leaves nothing behind.
  void PrintText() {
    con_.Locate(row_, column_);
    con_.Print(FixedText(text_, static_cast<size_t>(width_)));
  }

  void Redraw() {
    con_.HideCursor();
    PrintText();
    ShowCursorAtIndex();
  }

  bool LeaveForward() {
    ++edit_.fieldNumber;
    return true;
  }
  bool LeaveBackward() {
    edit_.fieldNumber -= (edit_.fixedManufacturer && edit_.fieldNumber == 2) ? 2 : 1;
    return true;
  }

  // Acts on one key; true when the editor returns.
  bool HandleKey(std::string key) {
    if (key.empty()) return false;
    if (key.size() == 1 && (text_.empty() || text_.back() == ' ')) key[0] = UpperCase(key[0]);
    int code = static_cast<unsigned char>(key[0]);
    if (key.size() >= 2 && key[0] == '\0') {
      switch (key[1]) {
        case scan::Up: return LeaveBackward();
        case scan::Down: return LeaveForward();
        case scan::Left: code = kLeftCode; break;
        case scan::Right: code = kRightCode; break;
        case scan::Ins: code = kInsCode; break;
        case scan::Del: code = kDelCode; break;
        case scan::Home: index_ = 0; code = kNoAction; break;
        case scan::End: index_ = Length(); code = kNoAction; break;
        case scan::F10:
          flags_.finishedByF10 = true;
          flags_.formActive = false;
          return true;
        default: code = kOtherExtended; break;
      }
    }
    if (ActOn(code)) return true;
    Redraw();
    if (AtEndColumn() && code != kNoAction && !edit_.searchForm) return LeaveForward();
    return false;
  }

  bool ActOn(int code) {
    switch (code) {
      case kEnter: return Enter();
      case kLeftCode:
        if (index_ == 0) return LeaveBackward();
        --index_;
        return false;
      case kRightCode:
        if (index_ == Length()) return LeaveForward();
        ++index_;
        return false;
      case kDelCode:
        if (index_ < Length())
          text_.erase(static_cast<size_t>(index_), 1);
        else
          ui_.RefuseBeep();
        return false;
      case kBackspace:
      case kCtrlBackspace:
        if (index_ == 0) return LeaveBackward();
        text_.erase(static_cast<size_t>(--index_), 1);
        return false;
      case kInsCode:
        flags_.insertMode = !flags_.insertMode;
        ShowModeIndicator();
        ShowCursorAtIndex();
        return AtEndColumn();
      case kEsc: return Escape();
      case kTab:
        flags_.finishedByF10 = false;
        flags_.formActive = false;
        return true;
      case kNoAction: return false;
      default:
        // Changed from the DOS program, which refused every code from 127
        // on: the accented letters and signs of code page 437 can be typed.
        if (code < 32 || code == 127 || code == 255) {
          ui_.RefuseBeep();
          return false;
        }
        return Type(static_cast<char>(code));
    }
  }

  bool Enter() {
    if (!flags_.formActive) {
      ui_.RefuseBeep();
      return false;
    }
    if (edit_.searchForm && !text_.empty()) {
      flags_.formActive = false;
      return true;
    }
    return LeaveForward();
  }

  // Esc gives the initial text back; outside a form the editing goes on.
  bool Escape() {
    ui_.CancelTones();
    flags_.cancelled = true;
    flags_.finishedByF10 = true;
    text_ = initial_;
    index_ = std::min(index_, Length());
    return flags_.formActive;
  }

  // A printable character; true when it filled the field and moves on.
  bool Type(char c) {
    if (edit_.digitsOnly && (c < '0' || c > '9')) {
      ui_.RefuseBeep();
      return false;
    }
    bool roomLeft = Length() < width_;
    if (flags_.insertMode) {
      if (!roomLeft) {
        if (!AtEndColumn()) ui_.RefuseBeep();
        return false;
      }
      text_.insert(static_cast<size_t>(index_++), 1, c);
    } else if (index_ < Length()) {
      text_[static_cast<size_t>(index_++)] = c;
      return false;
    } else if (roomLeft) {
      text_.push_back(c);
      ++index_;
    } else {
      if (!AtEndColumn()) ui_.RefuseBeep();
      return false;
    }
    if (Length() == width_ && !edit_.searchForm) return LeaveForward();
    return false;
  }

  Ui& ui_;
  Console& con_;
  EditorFlags& flags_;
  FieldEdit& edit_;
  int row_ = 1;
  int column_ = 1;
  int width_ = 0;
  std::string initial_;
  std::string text_;
  int index_ = 0;  // the cursor's place in the text
};

}  // namespace

void EditField(Ui& ui, EditorFlags& flags, FieldEdit& edit) { LineEditor(ui, flags, edit).Run(); }

}  // namespace sw
