/*
 * Edits one set field by field and carries out adding, changing and deleting sets. EditSet makes a
 * SetForm for one run, whose loop edits the field numbered field_; the field editors move that
 * number, so it alone steers the form. The shared editor flags end the run: formActive cleared
 * keeps the typed values, cancelled brings back the old ones. Adding and changing both give the
 * form a record outside the table, and only after acceptance is it stored in the table, written to
 * disk and counted in the total, in that order.
 */
#include "sets/set_form.h"

#include <cmath>
#include <string>

#include "workspace/command_window.h"
#include "workspace/record_commands.h"
#include "sets/set_context.h"
#include "workspace/workspace_screen.h"
#include "text/convert.h"
#include "workspace/file_info.h"
#include "sets/sets_screen.h"
#include "widgets/card_form.h"
#include "widgets/field_editor.h"
#include "widgets/form_hints.h"
#include "widgets/pick_windows.h"

namespace sw {

namespace {

// The card numbers are kept right-justified in three characters, so that
// their text order is their numeric order.
std::string RightJustified(const std::string& text) {
  std::string trimmed = Trim(text);
  // Besides cutting long text, this keeps the subtraction below from going under zero, which an
  // unsigned size would turn into a huge count. "7" gets two blanks in front and so sorts before "
  // 12"; blank text becomes three blanks.
  if (trimmed.size() >= 3) return trimmed.substr(0, 3);
  return std::string(3 - trimmed.size(), ' ') + trimmed;
}

// Every field number but kSetLowValue gives the high value, so only the two amount fields may be
// passed.
double& Amount(SetRecord& set, int field) {
  return field == kSetLowValue ? set.lowValue : set.highValue;
}

// One run of the form. It holds references to the context, the set and the field number, which
// must outlive it. The calculator hint stays open while the user moves between the two amounts;
// the fields on either side of them, quantity and manufacturer, close it, as does leaving the
// form.
class SetForm {
 public:
  SetForm(const SetContext& p, SetRecord& set, int& field, bool searchMode)
      : p_(p),
        con_(p.con),
        set_(set),
        field_(field),
        search_(searchMode),
        calculator_(51, 76, 16, 20) {}

  void Run() {
    EditorFlags& flags = p_.editor;
    flags.cancelled = false;
    flags.formActive = true;
    field_ = kSetManufacturer;
    // The editors write straight into set_, so the copy for Esc has to be taken before the first
    // of them runs.
    const SetRecord kept = set_;
    UseValueColor();
    p_.ui.ChoiceTones();
    while (true) {
      // The fields form a ring: going up from field 1 gives 0 and lands on 8, going down from 8
      // gives 9 and lands on 1.
      if (field_ < 1) field_ = kSetFieldCount;
      if (field_ > kSetFieldCount) field_ = 1;
      EditOneField();
      if (!flags.formActive) {
        calculator_.Close(p_.ui);
        return;
      }
      if (flags.cancelled) {
        calculator_.Close(p_.ui);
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
    calculator_.Close(p_.ui);
    // In a file of one manufacturer the name is only shown and the form goes on to the year.
    // Nothing is stored in set_ here, which is why AddSets fills in the name beforehand.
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
      // The back marker acts like going up from field 1 and leads to the last field. The keep
      // marker goes on to the year with the name unchanged.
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
    // field_ still names the field just edited, as the editor's move is held in edit.fieldNumber.
    // Taking that over before the store would put the text into the wrong field.
    std::string& stored = TextField(set_, field_);
    stored = FixedText(edit.text, static_cast<size_t>(place.width));
    field_ = edit.fieldNumber;
  }

  void EditCardNumber() {
    const int field = field_;
    EditText(Trim(TextField(set_, field)));
    std::string& number = TextField(set_, field);
    // EditText has stored a typed "7" as "7" and two blanks; here it becomes two blanks and "7".
    // The local field number is needed because field_ has already moved on.
    number = RightJustified(number);
    UseValueColor();
    PrintSetValue(con_, field, number);
  }

  void EditQuantity() {
    Ui& ui = p_.ui;
    calculator_.Close(p_.ui);
    HelpWindow hint(50, 70, 12, 16);
    OpenQuantityHint(ui, hint, 12, 50);
    con_.Locate(16, 48);
    std::string typed = ChangeQuantity(ui, p_.editor, set_.quantity, field_, search_,
                                       QuantityPlace{.row = 16, .cursorColumn = 50});
    // Blank text reads as 0. In the default rounding mode a half goes to the even neighbour, so
    // 2.5 gives 2 and 3.5 gives 4.
    set_.quantity = static_cast<int16_t>(std::nearbyint(TextNumber(typed)));
    hint.Close(ui);
    UseValueColor();
    PrintSetValue(con_, kSetQuantity, Picture(set_.quantity, "##"));
    con_.HideCursor();
  }

  void EditAmount() {
    const int field = field_;
    const SetPlace& place = PlaceOf(field);
    // The reference and the local field number are fixed before EditMoney can move field_, so the
    // amount is stored and shown at the field where it was typed.
    double& amount = Amount(set_, field);
    const double old = amount;
    UseValueColor();
    PrintSetValue(con_, field, "");
    if (!calculator_.IsOpen()) OpenCalculatorHint(p_.ui, calculator_, 16, 51);
    con_.Locate(place.row, place.column);
    amount = KeptAmount(TextNumber(EditMoney(p_.ui, p_.editor, field_, search_)), old,
                        kLargestSetAmount);
    UseValueColor();
    con_.HideCursor();
    PrintSetValue(con_, field, MoneyText(amount));
  }

  const SetContext& p_;
  Console& con_;
  SetRecord& set_;
  int& field_;
  bool search_;
  HelpWindow calculator_;
};

}  // namespace

void EditSet(const SetContext& p, SetRecord& set, int& field, bool searchMode) {
  SetForm(p, set, field, searchMode).Run();
}

namespace {

// Runs a form command under its help window over rows 2 to 7; then the
// rows come back, the current set is shown again and the help line redrawn.
template <class Command>
AfterCommand UnderFormHelp(const SetContext& p, void (*showHelp)(Ui&), Command command) {
  Ui& ui = p.ui;
  // The rows must be saved before showHelp draws over them. The redisplay is asked for even after
  // Esc, since the window still shows what the form left there.
  ScreenSave beneath = ui.SaveRows(2, 7);
  ui.ClearStatusRow(15);
  showHelp(ui);
  command();
  ui.RestoreRows(2, 7, beneath);
  DrawHelpLine(p);
  return AfterCommand::kRedisplay;
}

}  // namespace

AfterCommand AddSets(const SetContext& p) {
  return UnderFormHelp(p, ShowAddHelp, [&p] {
    Ui& ui = p.ui;
    SetTable& table = p.sets;
    // The first pass does not ask whether the table is full; that is the caller's part. Later
    // passes depend on finishedByF10 and the room left, not on cancelled.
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
        table.records.push_back(set);
        WriteAtOnce(p.disk, table, position);
        // The total counts quantity times the high value; the low value has no part in it. Two
        // sets at 10.00 raise it by 20.00.
        ShowTotal(ui, table.totalValue, table.totalValue + set.quantity * Countable(set.highValue));
        table.current = table.Count();
      }
    } while (!p.editor.finishedByF10 && !table.IsFull());
    p.editor.finishedByF10 = true;
  });
}

AfterCommand EditCurrentSet(const SetContext& p) {
  return UnderFormHelp(p, ShowEditHelp, [&p] {
    SetTable& table = p.sets;
    // The form works on a copy: the table changes only when it is accepted.
    SetRecord set = table.At(table.current);
    // Taken before the form changes the copy, so that the total can be corrected by the
    // difference: with 100.00 in all, going from 2 to 3 sets at 10.00 gives 100 - 20 + 30 = 110.
    const double old = set.quantity * Countable(set.highValue);
    ShowSet(p, set, table.current, table.Count());
    int field = kSetManufacturer;
    EditSet(p, set, field, false);
    if (!p.editor.cancelled) {
      table.At(table.current) = set;
      WriteAtOnce(p.disk, table, table.current);
      ShowTotal(p.ui, table.totalValue,
                table.totalValue - old + set.quantity * Countable(set.highValue));
    }
  });
}

AfterCommand DeleteCurrentSet(const SetContext& p) {
  return DeleteCommand(p, p.sets, kSetsWorkspaceRules);
}

}  // namespace sw
