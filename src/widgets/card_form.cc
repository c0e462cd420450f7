/*
 * Runs the card form as a loop over a field number: each turn edits one field, and the field's
 * editor either moves the number on or ends the form through the shared flags. The card is changed
 * in place while the form runs, and a copy taken at the start is put back on Esc. Amounts are
 * typed through MoneyEntry, which keeps a small text buffer and turns it into an amount with
 * cents. The quantity changer and the money entry report movement in the same way, by changing the
 * caller's field number, so they also work outside this form.
 */
#include "widgets/card_form.h"

#include <algorithm>
#include <cmath>

#include "widgets/form_hints.h"
#include "platform/keys.h"
#include "text/convert.h"
#include "data/checklist_file.h"
#include "data/selection.h"
#include "widgets/field_editor.h"
#include "widgets/pick_windows.h"

namespace sw {

namespace {

// The largest amount that fits kMoneyWidth: five digits, the point and two decimals fill 8 cells.
constexpr double kLargestAmount = 99999.99;
constexpr int kMoneyWidth = 8;
constexpr int kDigitsBeforePoint = 5;

const std::string kBack(1, kBackMarker);
const std::string kKeep(1, kKeepMarker);

// An extended key arrives as two characters, a zero byte and the scan code; a plain key has one.
bool IsKey(const std::string& key, char scanCode) {
  return key.size() == 2 && key[0] == '\0' && key[1] == scanCode;
}

const char* Ordinal(int userField) {
  static const char* const kOrdinals[] = {"1st", "2nd", "3rd"};
  return kOrdinals[std::clamp(userField, 1, 3) - 1];
}

// Holds references to the caller's card, field number and flags, so each edit shows there at once,
// and the object must not outlive them.
class CardForm {
 public:
  CardForm(const FormContext& form, CardRecord& card, int& fieldNumber)
      : form_(form),
        ui_(form.ui),
        con_(form.ui.console()),
        flags_(form.flags),
        card_(card),
        field_(fieldNumber),
        pick_{form.ui, form.flags, form.defs} {}

  void Run() {
    flags_.cancelled = false;
    flags_.formActive = true;
    // Taken before any field can change, as the edits write straight into the card; Esc restores
    // from this copy.
    const CardRecord start = card_;
    bool restricted = form_.kind == CardFormKind::kPrices;
    // A card that already has a last name but no low value starts at the amount, whatever field
    // the caller asked for. Mass edit keeps the caller's field.
    if (!TrimRight(card_.lastName).empty() && card_.lowValue == 0 && !restricted)
      field_ = kFormLowValue;
    FormColor(15);
    ui_.ChoiceTones();
    for (;;) {
      // Editors may step one past either end of the form, so the number is wrapped before Place or
      // the switch uses it.
      WrapField();
      EditCurrentField();
      if (flags_.formActive && !flags_.cancelled) continue;
      userWindow_.Close(ui_);
      calculator_.Close(ui_);
      if (flags_.cancelled) card_ = start;
      return;
    }
  }

 private:
  void FormColor(int foreground) { con_.SetColor(foreground, ui_.Pick(1, 0)); }

  // Fields count from 1 and the table from 0, so the field must be 1 to 10.
  const PanelPlace& Place(int field) const { return kPanelPlaces[static_cast<size_t>(field - 1)]; }

  // Shows a field's value at its place on the panel, cursor hidden.
  void PrintField(int field, const std::string& text, int foreground = 15) {
    const PanelPlace& at = Place(field);
    con_.HideCursor();
    FormColor(foreground);
    con_.Locate(at.row, at.column);
    con_.Print(text);
  }

  // Types a text field with the line editor; returns the edited text.
  std::string TypeField(int field, const std::string& text, int width, bool digitsOnly = false) {
    const PanelPlace& at = Place(field);
    FieldEdit edit;
    edit.row = at.row;
    edit.column = at.column;
    edit.width = width;
    edit.text = text;
    // The line editor works on its own copy of the field number; the result is copied back after
    // EditField, which is how movement out of a text field reaches Run.
    edit.fieldNumber = field_;
    edit.searchForm = form_.SearchForm();
    edit.fixedManufacturer = !form_.MixedFile();
    edit.digitsOnly = digitsOnly;
    EditField(ui_, flags_, edit);
    field_ = edit.fieldNumber;
    return edit.text;
  }

  // Mass edit keeps to the two amounts; every form wraps round 10 and 1.
  void WrapField() {
    if (form_.kind == CardFormKind::kPrices) {
      // In mass edit 8 becomes 6 and 5 becomes 7, which the general wrap below leaves alone. In
      // the other forms 11 becomes 1 and 0 becomes 10.
      if (field_ > kFormHighValue) field_ = kFormLowValue;
      if (field_ < kFormLowValue) field_ = kFormHighValue;
    }
    if (field_ < kFormManufacturer) field_ = kFormUserField3;
    if (field_ > kFormUserField3) field_ = kFormManufacturer;
  }

  void EditCurrentField() {
    switch (field_) {
      case kFormManufacturer: return EditManufacturer();
      case kFormNumber: return EditNumber();
      case kFormInitial: return EditInitial();
      case kFormLastName:
        card_.lastName = FixedText(TypeField(kFormLastName, TrimRight(card_.lastName), 16), 16);
        return;
      case kFormQuantity: return EditQuantity();
      case kFormLowValue: return EditAmount(card_.lowValue);
      case kFormHighValue:
        // Moving up from the first user field arrives here, with the window of user values still
        // open.
        userWindow_.Close(ui_);
        return EditAmount(card_.highValue);
      // Fields 8 to 10 become user fields 1 to 3.
      default: return EditUserField(field_ - kFormHighValue);
    }
  }

  void EditManufacturer() {
    userWindow_.Close(ui_);
    // With a fixed manufacturer the cursor does not stop here: the name is shown and the number is
    // next. The card's own manufacturer stays untouched.
    if (!form_.MixedFile()) {
      PrintField(kFormManufacturer, FixedText(UpperCase(form_.fileManufacturer), 12), 14);
      field_ = kFormNumber;
      return;
    }
    if (form_.SearchForm()) {
      // A search may look for part of a name, so it is typed, not picked.
      std::string typed = TypeField(kFormManufacturer, TrimRight(card_.manufacturer), 12);
      card_.manufacturer = FixedText(typed, 12);
    } else {
      std::string choice = PickManufacturer(pick_, ManufacturerPick::kFormField);
      if (choice == kBack) {
        field_ = kFormUserField3;
      } else {
        if (choice != kKeep) card_.manufacturer = FixedText(choice, 12);
        field_ = kFormNumber;
      }
    }
    PrintField(kFormManufacturer, card_.manufacturer);
  }

  void EditNumber() {
    userWindow_.Close(ui_);
    // A number of 0 stands for none and is offered as an empty field. Three digits at most keep
    // the result within int16_t.
    std::string text = card_.number == 0 ? "" : Trim(NumberText(card_.number));
    // Changed from the DOS program, which echoed any character here and
    // stored a number like "100A" as 0: the card number takes digits only,
    // as the record-number entry does.
    text = TypeField(kFormNumber, text, 3, true);
    card_.number = static_cast<int16_t>(std::lround(TextNumber(text)));
    PrintField(kFormNumber, Picture(card_.number, "###"));
    // After Esc the lookup is skipped, since Run is about to put the old card back.
    if (!flags_.cancelled) NameFromChecklist();
  }

  // The fields still empty take what the checklist gives the number.
  void NameFromChecklist() {
    const ChecklistEntry* entry = form_.names && card_.number != 0 ? form_.names->Find(card_) : nullptr;
    if (entry == nullptr) return;
    auto fill = [this](int field, std::string& value, const std::string& given) {
      // Text already on the card wins over the checklist, and an empty checklist value does not
      // redraw the field.
      if (!TrimRight(value).empty() || TrimRight(given).empty()) return;
      value = given;
      PrintField(field, value);
    };
    fill(kFormInitial, card_.initial, entry->initial);
    fill(kFormLastName, card_.lastName, entry->lastName);
    for (size_t f = 0; f < 3; ++f)
      fill(kFormUserField1 + static_cast<int>(f), card_.userFields[f], entry->userFields[f]);
  }

  // A single letter becomes an initial with its point ("J" is "J.").
  void EditInitial() {
    std::string initial = TrimRight(card_.initial);
    // An empty initial takes one letter, to which the point is added. A stored "J." is edited at
    // width 2 and gets no second point. A search keeps the letter as typed.
    int width = initial.empty() ? 1 : 2;
    std::string text = TypeField(kFormInitial, initial, width);
    if (!form_.SearchForm() && width == 1 && !text.empty()) text += ".";
    card_.initial = FixedText(text, 2);
    PrintField(kFormInitial, card_.initial);
  }

  void EditQuantity() {
    calculator_.Close(ui_);
    HelpWindow hint(49, 69, 10, 14);
    OpenQuantityHint(ui_, hint, 10, 49);
    std::string quantity =
        ChangeQuantity(ui_, flags_, card_.quantity, field_, form_.SearchForm());
    card_.quantity = static_cast<int16_t>(std::lround(TextNumber(quantity)));
    hint.Close(ui_);
    FormColor(15);
    con_.HideCursor();
    // The same columns ShowQuantity uses with the default place: 48 - 3 is 45 and 48 - 2 is 46.
    con_.Locate(14, card_.quantity >= 10 ? 45 : 46);
    con_.Print(BareNumber(card_.quantity));
  }

  // An entry of 0 (or none) keeps the amount the card had.
  void EditAmount(double& amount) {
    // EditMoney moves field_ on before the amount is shown again, so the field being edited is
    // remembered here.
    int field = field_;
    const PanelPlace& at = Place(field);
    double old = amount;
    PrintField(field, std::string(kMoneyWidth, ' '));
    if (!calculator_.IsOpen()) OpenCalculatorHint(ui_, calculator_, 14, 49);
    FormColor(15);
    // EditMoney starts wherever the cursor stands, so it is placed after the blanking and the hint
    // window, both of which come before the entry.
    con_.Locate(at.row, at.column);
    amount = KeptAmount(TextNumber(EditMoney(ui_, flags_, field_, form_.SearchForm())), old,
                        kLargestAmount);
    PrintField(field, Picture(amount, "#####.##"));
  }

  void EditUserField(int userField) {
    calculator_.Close(ui_);
    int field = field_;
    std::string& value = card_.userFields[static_cast<size_t>(userField - 1)];
    if (form_.SearchForm()) {
      value = FixedText(TypeField(field, TrimRight(value), 10), 10);
      PrintField(field, value);
      return;
    }
    std::string old = value;
    OpenUserWindow(userField);
    // The row is marked only while the choice is being made; the second MarkRow comes before the
    // choice is examined, so it applies to every outcome.
    MarkRow(field, ui_.Pick(27, 23), ui_.Pick(1, 0));
    int next = field;
    std::string choice = PickFieldValue(pick_, next);
    MarkRow(field, ui_.Pick(11, 7), ui_.Pick(1, 0));
    if (choice == kBack) {
      field_ = field - 1;
    } else if (choice == kKeep) {
      // From the third user field this gives 11, which WrapField turns into the first field.
      field_ = field + 1;
    } else if (choice == kTypeItem) {
      // The list makes way for typing. TypeField then moves field_ itself, so this branch does not
      // set it.
      userWindow_.Close(ui_);
      // Tab or F10 on the typing item ends the form with the value unchanged.
      if (flags_.formActive && !flags_.cancelled)
        value = FixedText(TypeField(field, TrimRight(old), 10), 10);
    } else {
      value = FixedText(choice, 10);
      field_ = field + 1;
    }
    PrintField(field, value);
  }

  // The window of the user field's values; moving from one user field to
  // the next keeps it and changes its title.
  void OpenUserWindow(int userField) {
    if (userWindow_.IsOpen()) {
      // Seven rows of 13 cells are blanked inside the frame. The ordinals are all three characters
      // long, so a new one covers the old one exactly in the title.
      con_.SetColor(15, ui_.Pick(4, 0));
      for (int row = 16; row <= 22; ++row) {
        con_.Locate(row, 54);
        con_.Print(std::string(13, ' '));
      }
      con_.Locate(15, 57);
      con_.Print(Ordinal(userField));
      return;
    }
    WindowSpec window = HintWindow(15, 53, 23, 68, 15);
    window.title = std::string("\xfe ") + Ordinal(userField) + " Field ";
    userWindow_.Open(ui_, window);
  }

  // The row of the user field being chosen, marked at both ends.
  void MarkRow(int field, int foreground, int background) {
    int row = Place(field).row;
    con_.SetColor(foreground, background);
    con_.Locate(row, 52);
    con_.Print("<");
    con_.Locate(row, 39);
    con_.Print(":");
  }

  const FormContext& form_;
  Ui& ui_;
  Console& con_;
  EditorFlags& flags_;
  CardRecord& card_;
  int& field_;
  PickContext pick_;
  // Stays open while the cursor moves between the two amounts. EditQuantity and EditUserField
  // close it when the cursor leaves them, and Run closes it at the end.
  HelpWindow calculator_{49, 74, 14, 18};
  HelpWindow userWindow_{52, 71, 15, 24};
};

// The calculator-style amount entry; see EditMoney.
class MoneyEntry {
 public:
  MoneyEntry(Ui& ui, EditorFlags& flags, int& fieldNumber, bool searchForm)
      : ui_(ui), con_(ui.console()), flags_(flags), field_(fieldNumber), search_(searchForm) {}

  std::string Run() {
    con_.SetColor(15, ui_.Pick(1, 0));
    // The cursor's position on entry is the field's place; each redraw returns to it.
    row_ = con_.CursorRow();
    column_ = con_.CursorColumn();
    for (;;) {
      Show();
      // An entry form moves on as soon as the field is full: 12345 brings the point, and 6 and 7
      // complete "12345.67". A search form waits for a key instead, and further digits are
      // refused.
      if (Length() == kMoneyWidth && !search_) {
        ++field_;
        return buffer_;
      }
      // The automatic point goes through Act like a typed one. pointHeldBack_ stops it from
      // returning at once after Backspace, which could otherwise never get back to the digits.
      bool autoPoint = Length() == kDigitsBeforePoint && !pointTyped_ && !pointHeldBack_;
      std::string key = autoPoint ? "." : con_.GetKey();
      if (Act(key)) return result_;
    }
  }

 private:
  int Length() const { return static_cast<int>(buffer_.size()); }

  // The buffer as typed; cells it has given up are blanked.
  void Show() {
    con_.HideCursor();
    con_.Locate(row_, column_);
    // When "   12." shrinks to "12", four blanks follow to clear the cells drawn before.
    con_.Print(buffer_ + std::string(static_cast<size_t>(std::max(shown_ - Length(), 0)), ' '));
    shown_ = Length();
    con_.Locate(row_, column_ + Length());
    con_.ShowCursor(5, 7);
  }

  // Keeps the text and gives true, so that a key handler can end the entry in one statement.
  bool Return(std::string result) {
    result_ = std::move(result);
    return true;
  }

  // Acts on one key; true when the entry ends with result_.
  bool Act(const std::string& key) {
    if (key.size() == 2 && key[0] == '\0') return ActOnExtended(key[1]);
    // Input that is neither one character nor an extended key becomes a zero character and is
    // refused with a beep.
    char c = key.size() == 1 ? key[0] : '\0';
    if (c >= '0' && c <= '9') {
      if (Length() < kMoneyWidth)
        buffer_.push_back(c);
      else
        ui_.RefuseBeep();
      pointHeldBack_ = false;
      return false;
    }
    switch (c) {
      case '\b': return Backspace();
      case '.': TypePoint(); return false;
      case 27:
        ui_.CancelTones();
        flags_.finishedByF10 = true;
        flags_.cancelled = true;
        return Return("");
      case '\t':
        flags_.finishedByF10 = false;
        flags_.formActive = false;
        return Return(Formatted());
      case '\r': {
        bool typed = !buffer_.empty();
        // Enter on a typed amount starts the search; on an empty one it only goes to the next
        // field.
        if (search_ && typed)
          flags_.formActive = false;
        else
          ++field_;
        return Return(Formatted());
      }
      default: ui_.RefuseBeep(); return false;
    }
  }

  bool ActOnExtended(char code) {
    switch (code) {
      case scan::F10:
        flags_.finishedByF10 = true;
        flags_.formActive = false;
        return Return(Formatted());
      // Leaving by an arrow key keeps the amount typed so far, just as Enter does.
      case scan::Up:
      case scan::Left: --field_; return Return(Formatted());
      case scan::Down:
      case scan::Right: ++field_; return Return(Formatted());
      default: ui_.RefuseBeep(); return false;
    }
  }

  // Taking the point back also takes back the blanks that aligned the
  // digits before it, so the buffer holds the digits as typed again.
  bool Backspace() {
    if (buffer_.empty()) {
      --field_;
      return Return("");
    }
    char removed = buffer_.back();
    buffer_.pop_back();
    if (removed == '.') {
      pointTyped_ = false;
      pointHeldBack_ = true;
      // "   12." loses its point and becomes "12", ready for more digits.
      buffer_ = TrimLeft(buffer_);
    }
    return false;
  }

  // The digits so far move right to stand before the point.
  void TypePoint() {
    // This also refuses a second point, as a buffer that has one is at least six characters long.
    if (Length() > kDigitsBeforePoint) {
      ui_.RefuseBeep();
      return;
    }
    pointTyped_ = true;
    // "12" becomes "   12.", which puts the point in the sixth cell however many digits came
    // first.
    buffer_ = std::string(static_cast<size_t>(kDigitsBeforePoint - Length()), ' ') + buffer_ + ".";
  }

  // The amount as text: with a typed point the cents are filled out;
  // without one the last two digits are the cents.
  std::string Formatted() const {
    std::string text = buffer_;
    if (pointTyped_) {
      // "   12." becomes "   12.00" and "   12.5" becomes "   12.50"; with two decimals typed
      // nothing is added.
      if (Length() == 6) text += "00";
      if (Length() == 7) text += "0";
      return text;
    }
    if (text.empty()) return text;
    // A lone digit counts as tenths, so "5" gives "     .50". From two digits on the last two are
    // cents: "12" is .12 and "1234" is 12.34.
    if (text.size() == 1) return "     ." + text + "0";
    text.insert(text.size() - 2, ".");
    if (text.size() < kMoneyWidth) text.insert(0, kMoneyWidth - text.size(), ' ');
    return text;
  }

  Ui& ui_;
  Console& con_;
  EditorFlags& flags_;
  int& field_;
  bool search_;
  int row_ = 1;
  int column_ = 1;
  std::string buffer_;
  int shown_ = 0;
  // True while buffer_ holds a point, whether typed or automatic.
  bool pointTyped_ = false;
  bool pointHeldBack_ = false;  // a Backspace took the point away
  std::string result_;
};

void ShowQuantity(Console& con, int quantity, const QuantityPlace& place) {
  con.HideCursor();
  // Two digits start one column further left, so the last digit keeps its place.
  con.Locate(place.row, place.cursorColumn - (quantity >= 10 ? 3 : 2));
  con.Print(BareNumber(quantity));
}

}  // namespace

void EditCard(const FormContext& form, CardRecord& card, int& fieldNumber) {
  CardForm(form, card, fieldNumber).Run();
}

std::string ChangeQuantity(Ui& ui, EditorFlags& flags, int quantity, int& fieldNumber,
                           bool searchForm, QuantityPlace place) {
  Console& con = ui.console();
  // A quantity outside the range is brought to its nearest end first: 150 starts as 99.
  int q = std::clamp(quantity, 0, 99);
  con.SetColor(15, ui.Pick(1, 0));
  for (;;) {
    ShowQuantity(con, q, place);
    con.Locate(place.row, place.cursorColumn);
    con.ShowCursor(5, 7);
    // Keys still waiting are dropped before each read, so a step answers a key pressed after the
    // number was shown.
    con.DrainKeys();
    std::string key = con.GetKey();
    if (key == key::kEscape) {
      ui.CancelTones();
      flags.finishedByF10 = true;
      flags.cancelled = true;
      break;
    }
    if (key == "\t" || IsKey(key, scan::F10)) {
      flags.finishedByF10 = key != "\t";
      flags.formActive = false;
      break;
    }
    if (key == "\b" || IsKey(key, scan::Up) || IsKey(key, scan::Left)) {
      --fieldNumber;
      break;
    }
    if (IsKey(key, scan::Down) || IsKey(key, scan::Right)) {
      ++fieldNumber;
      break;
    }
    if (key == "\r") {
      // In a search 0 means no quantity was given, so Enter moves on instead of ending the form.
      if (searchForm && q != 0)
        flags.formActive = false;
      else
        ++fieldNumber;
      break;
    }
    if (key == "+" || key == "-") {
      ui.sound().Tone(200, 0.2);
      // 99 goes up to 0 and 0 goes down to 99. Adding 99 rather than taking 1 away keeps the
      // remainder from turning negative.
      q = key == "+" ? (q + 1) % 100 : (q + 99) % 100;
    } else {
      ui.RefuseBeep();
    }
  }
  // The current number is returned however the loop ended, Esc included; the caller decides by
  // flags.cancelled whether to keep it.
  return Trim(NumberText(q));
}

std::string EditMoney(Ui& ui, EditorFlags& flags, int& fieldNumber, bool searchForm) {
  return MoneyEntry(ui, flags, fieldNumber, searchForm).Run();
}

}  // namespace sw
