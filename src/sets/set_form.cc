#include "sets/set_form.h"

#include <cmath>
#include <string>

#include "app/program.h"
#include "cards/workspace_screen.h"
#include "console/convert.h"
#include "console/total_display.h"
#include "sets/sets_screen.h"
#include "widgets/card_form.h"
#include "widgets/field_editor.h"
#include "widgets/pick_windows.h"

namespace sw {

namespace {

constexpr char kLeftArrow = 27;
constexpr char kRightArrow = 26;
constexpr char kUpArrow = 24;
constexpr char kDownArrow = 25;

// The card numbers are kept right-justified in three characters, so that
// their text order is their numeric order.
std::string RightJustified(const std::string& text) {
  std::string trimmed = Trim(text);
  if (trimmed.size() >= 3) return trimmed.substr(0, 3);
  return std::string(3 - trimmed.size(), ' ') + trimmed;
}

double& Amount(SetRecord& set, int field) {
  return field == kSetLowValue ? set.lowValue : set.highValue;
}

// A hint window beside the form, open over a saved area until it is closed.
class HintBox {
 public:
  HintBox(Ui& ui, int left, int right, int top, int bottom)
      : ui_(ui), left_(left), right_(right), top_(top), bottom_(bottom) {}

  bool IsOpen() const { return open_; }
  void Open(const WindowSpec& window) {
    save_ = ui_.SaveRect(left_, right_, top_, bottom_);
    ui_.DrawWindow(window);
    open_ = true;
  }
  void Close() {
    if (!open_) return;
    ui_.RestoreRect(left_, right_, top_, bottom_, save_);
    open_ = false;
  }

 private:
  Ui& ui_;
  int left_, right_, top_, bottom_;
  ScreenSave save_;
  bool open_ = false;
};

WindowSpec HintWindow(int top, int left, int bottom, int right) {
  return {.top = top, .left = left, .bottom = bottom, .right = right, .foreground = 14,
          .background = 4, .shadow = 17, .effect = 0, .title = {}};
}

class SetForm {
 public:
  SetForm(Program& p, SetRecord& set, int& field, bool searchMode)
      : p_(p),
        con_(p.con),
        set_(set),
        field_(field),
        search_(searchMode),
        calculator_(p.ui, 51, 76, 16, 20) {}

  void Run() {
    EditorFlags& flags = p_.editor;
    flags.cancelled = false;
    flags.formActive = true;
    field_ = kSetManufacturer;
    const SetRecord kept = set_;
    UseValueColor();
    ChoiceTones(p_);
    while (true) {
      if (field_ < 1) field_ = kSetFieldCount;
      if (field_ > kSetFieldCount) field_ = 1;
      EditOneField();
      if (!flags.formActive) {
        calculator_.Close();
        return;
      }
      if (flags.cancelled) {
        calculator_.Close();
        set_ = kept;
        return;
      }
    }
  }

 private:
  void UseValueColor() { con_.SetColor(15, p_.ui.Scheme().panelBackground); }

  void EditOneField() {
    switch (field_) {
      case kSetManufacturer: EditManufacturer(); break;
      case kSetYear:
      case kSetNote: EditText(TrimRight(TextField(set_, field_))); break;
      case kSetFirstNumber:
      case kSetLastNumber: EditCardNumber(); break;
      case kSetQuantity: EditQuantity(); break;
      default: EditAmount(); break;
    }
  }

  bool FixedManufacturer() const { return !p_.selection.IsMixed(); }

  void EditManufacturer() {
    calculator_.Close();
    if (FixedManufacturer()) {
      con_.SetColor(14, p_.ui.Scheme().panelBackground);
      PrintSetValue(con_, kSetManufacturer, UpperCase(p_.selection.manufacturer));
      field_ = kSetYear;
      return;
    }
    if (search_) {
      EditText(TrimRight(set_.manufacturer));
    } else {
      PickContext pick{p_.ui, p_.editor, p_.defs};
      std::string choice = PickManufacturer(pick, ManufacturerPick::kFormField);
      if (Trim(choice) == std::string(1, kBackMarker)) {
        field_ = kSetHighValue;
      } else {
        if (choice != std::string(1, kKeepMarker)) set_.manufacturer = FixedText(choice, 12);
        field_ = kSetYear;
      }
    }
    UseValueColor();
    PrintSetValue(con_, kSetManufacturer, set_.manufacturer);
  }

  // Stores what was typed, cut or padded to the field; the editor moves field_.
  void EditText(const std::string& initial) {
    const SetPlace& place = PlaceOf(field_);
    FieldEdit edit;
    edit.row = place.row;
    edit.column = place.column;
    edit.width = place.width;
    edit.text = initial;
    edit.fieldNumber = field_;
    edit.searchForm = search_;
    edit.fixedManufacturer = FixedManufacturer();
    con_.Locate(place.row, place.column);
    EditField(p_.ui, p_.editor, edit);
    std::string& stored = TextField(set_, field_);
    stored = FixedText(edit.text, static_cast<size_t>(place.width));
    field_ = edit.fieldNumber;
  }

  void EditCardNumber() {
    const int field = field_;
    EditText(Trim(TextField(set_, field)));
    std::string& number = TextField(set_, field);
    number = RightJustified(number);
    UseValueColor();
    PrintSetValue(con_, field, number);
  }

  void EditQuantity() {
    Ui& ui = p_.ui;
    calculator_.Close();
    ScreenSave beneath = ui.SaveRect(50, 70, 12, 16);
    ui.DrawWindow(HintWindow(12, 50, 15, 68));
    con_.SetColor(15);
    con_.PrintAt(13, 52, "Use: [+] or [-]");
    con_.PrintAt(14, 52, "to change value");
    con_.Locate(16, 48);
    std::string typed = ChangeQuantity(ui, p_.editor, set_.quantity, field_, search_,
                                       QuantityPlace{.row = 16, .cursorColumn = 50});
    set_.quantity = static_cast<int16_t>(std::nearbyint(TextNumber(typed)));
    ui.RestoreRect(50, 70, 12, 16, beneath);
    UseValueColor();
    PrintSetValue(con_, kSetQuantity, Picture(set_.quantity, "##"));
    con_.HideCursor();
  }

  void EditAmount() {
    const int field = field_;
    const SetPlace& place = PlaceOf(field);
    double& amount = Amount(set_, field);
    const double old = amount;
    UseValueColor();
    PrintSetValue(con_, field, "");
    if (!calculator_.IsOpen()) {
      calculator_.Open(HintWindow(16, 51, 19, 74));
      con_.SetColor(15);
      con_.PrintAt(17, 53, "Use number keys like");
      con_.PrintAt(18, 53, "a desktop calculator");
    }
    con_.Locate(place.row, place.column);
    double value = TextNumber(EditMoney(p_.ui, p_.editor, field_, search_));
    // Too large an amount counts as none; none keeps what the field held.
    if (value > kLargestSetAmount) value = 0;
    if (value == 0) value = old;
    amount = value;
    UseValueColor();
    con_.HideCursor();
    PrintSetValue(con_, field, SetMoneyText(amount));
  }

  Program& p_;
  Console& con_;
  SetRecord& set_;
  int& field_;
  bool search_;
  HintBox calculator_;
};

// The help window of ADD and EDIT, with the arrow keys of code page 437.
std::string ArrowKeys() {
  return std::string("[") + kDownArrow + "], [" + kUpArrow + "], [" + kLeftArrow + "], [" +
         kRightArrow + "]";
}

void DrawFormWindow(Program& p, int top, const char* title) {
  p.ui.DrawWindow({.top = top, .left = 4, .bottom = 6, .right = 77, .foreground = 15,
                   .background = 4, .shadow = 16, .effect = 2, .title = title});
}

}  // namespace

void EditSet(Program& p, SetRecord& set, int& field, bool searchMode) {
  SetForm(p, set, field, searchMode).Run();
}

void AddSets(Program& p) {
  Ui& ui = p.ui;
  SetTable& table = p.sets;
  ScreenSave beneath = ui.SaveRows(2, 7);
  ui.ClearStatusRow(15);
  DrawFormWindow(p, 2, " ADD ");
  p.con.SetColor(14);
  p.con.PrintAt(3, 7,
          "Type details in each desired field.  Use " + ArrowKeys() + ", [Home],");
  p.con.PrintAt(4, 7, "[End], [BkSp], [Del], [ENTER], & [Ins] for editing & moving between");
  p.con.PrintAt(5, 7, "fields.  Press [TAB] for cont. ADDing.  Press [F10] when finished.");
  p.ui.DrawCancelGroup(6, 59);
  do {
    p.editor.finishedByF10 = false;
    // The new set joins the table only when its form is accepted.
    const int position = table.Count() + 1;
    table.current = position;
    SetRecord set;
    set.manufacturer = FixedText(UpperCase(p.selection.manufacturer), 12);
    ShowSet(p, set, position, position);
    int field = kSetManufacturer;
    EditSet(p, set, field, false);
    if (p.editor.cancelled) {
      table.current = position;  // one past the last: the wrap shows set 1
    } else {
      table.sets.push_back(set);
      WriteSet(p.disk, table, position);
      ShowTotal(ui, table.totalValue, table.totalValue + set.quantity * Countable(set.highValue));
      table.current = table.Count();
    }
  } while (!p.editor.finishedByF10 && table.Count() < kSetCapacity);
  p.editor.finishedByF10 = true;
  ui.RestoreRows(2, 7, beneath);
  p.flags.redisplay = true;
  DrawHelpLine(p);
}

void EditCurrentSet(Program& p) {
  Ui& ui = p.ui;
  SetTable& table = p.sets;
  ScreenSave beneath = ui.SaveRows(2, 7);
  ui.ClearStatusRow(15);
  DrawFormWindow(p, 3, " EDIT ");
  p.con.SetColor(14);
  p.con.PrintAt(4, 6,
          "Use " + ArrowKeys() + ", [Home], [End], [BkSp], [Del], [ENTER], & [Ins]");
  p.con.PrintAt(5, 6, "for editing & moving between fields.  Press [TAB] or [F10] when done.");
  p.ui.DrawCancelGroup(6, 59);
  // The form works on a copy: the table changes only when it is accepted.
  SetRecord set = table.At(table.current);
  const double old = set.quantity * Countable(set.highValue);
  ShowSet(p, set, table.current, table.Count());
  int field = kSetManufacturer;
  EditSet(p, set, field, false);
  if (!p.editor.cancelled) {
    table.At(table.current) = set;
    WriteSet(p.disk, table, table.current);
    ShowTotal(ui, table.totalValue, table.totalValue - old + set.quantity * Countable(set.highValue));
  }
  ui.RestoreRows(2, 7, beneath);
  p.flags.redisplay = true;
  DrawHelpLine(p);
}

void DeleteCurrentSet(Program& p) {
  Ui& ui = p.ui;
  SetTable& table = p.sets;
  ScreenSave beneath = ui.SaveRect(16, 65, 2, 7);
  if (ui.SoundOn()) {
    p.sound.Tone(550, 3);
    p.sound.Tone(400, 3);
  }
  ui.ClearStatusRow(15);
  ui.DrawWindow({.top = 2, .left = 16, .bottom = 6, .right = 63, .foreground = 15,
                 .background = 4, .shadow = 17, .effect = 2, .title = " DELETE "});
  p.con.SetColor(14);
  p.con.PrintAt(3, 18, "If you're SURE you no longer want this front");
  p.con.PrintAt(4, 18, "card to exist, press [Y].  Press [N] to hang");
  p.con.PrintAt(5, 18, "on to it.  Which would you like to do (Y/N)?");
  while (true) {
    std::string key = UpperCase(p.con.GetKey());
    if (key == "N" || key == "\x1b") {
      ui.RestoreRect(16, 65, 2, 7, beneath);
      break;
    }
    if (key == "Y") {
      table.MarkChanged();
      ui.RestoreRect(16, 65, 2, 7, beneath);
      const SetRecord& set = table.At(table.current);
      ShowTotal(ui, table.totalValue, table.totalValue - set.quantity * Countable(set.highValue));
      table.sets.erase(table.sets.begin() + (table.current - 1));
      p.flags.redisplay = true;
      break;
    }
    ui.RefuseBeep();
  }
  DrawHelpLine(p);
}

}  // namespace sw
