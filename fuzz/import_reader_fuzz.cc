// A table of any bytes as the import reads it. Whatever parses must be
// written and parsed again into the same rows, the table read in parts cut
// where rows start must read as the whole, and every card or set row
// the import accepts must give back the same record after a trip through
// its export fields.
#include <memory>

#include "text/convert.h"
#include "data/csv_table.h"
#include "interchange/rows.h"
#include "fuzz_support.h"

namespace {

const sw::interchange::Vocabulary& TestVocabulary() {
  static const sw::interchange::Vocabulary vocabulary = [] {
    sw::interchange::Vocabulary v;
    v.defs.cardTypes[0] = sw::FixedText("Baseball", 12);
    v.defs.cardTypes[1] = sw::FixedText("Football", 12);
    v.defs.manufacturers[0] = sw::FixedText("Topps", 12);
    v.defs.manufacturers[1] = sw::FixedText("Donruss", 12);
    v.defs.fieldNames = {"Condition", "Position", "Special"};
    return v;
  }();
  return vocabulary;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sw;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  csv::Table table = csv::Parse(text);
  int line = 0;
  for (const csv::Row& row : table.rows) {
    // A bare CR ends a row without ending a line, so two rows may share one.
    fuzz::Require(row.line >= line && row.line >= 1, "rows start on the same or later lines");
    line = row.line;
  }
  // The same text cut where rows start, each part read on its own from
  // the line it starts on, gives the same rows and the same fault.
  {
    const size_t partBytes = size > 0 ? 1 + data[0] % 64 : 1;
    csv::Table parts;
    int firstLine = 1;
    for (size_t start = 0; start < text.size() && parts.error.empty();) {
      const size_t end = csv::NextRowBoundary(text, start, start + partBytes);
      fuzz::Require(end > start, "a part is never empty");
      auto keep = [&](const csv::RowView& row) {
        parts.rows.push_back({row.line, std::vector<std::string>(row.fields.begin(), row.fields.end())});
      };
      std::unique_ptr<csv::Reader> reader =
          start == 0 ? std::make_unique<csv::Reader>(keep) : std::make_unique<csv::Reader>(keep, firstLine);
      if (!reader->Feed(text.substr(start, end - start)) || (end == text.size() && !reader->Finish()))
        parts.error = reader->Error();
      firstLine = reader->NextRowLine();
      start = end;
    }
    fuzz::Require(parts.error == table.error && parts.rows.size() == table.rows.size(), "parts read as the whole");
    for (size_t i = 0; i < table.rows.size(); ++i)
      fuzz::Require(parts.rows[i].line == table.rows[i].line && parts.rows[i].fields == table.rows[i].fields,
                    "parts give the same rows");
  }
  if (!table.error.empty() || table.rows.empty()) return 0;

  csv::Writer writer;
  for (const csv::Row& row : table.rows) writer.AddRow(row.fields);
  csv::Table again = csv::Parse(writer.Text());
  fuzz::Require(again.error.empty() && again.rows.size() == table.rows.size(), "written table parses");
  for (size_t i = 0; i < table.rows.size(); ++i)
    fuzz::Require(again.rows[i].fields == table.rows[i].fields, "written rows read back");

  const auto& vocabulary = TestVocabulary();
  // The row parsers read fields as views of the text.
  auto views = [](const std::vector<std::string>& fields) {
    return std::vector<std::string_view>(fields.begin(), fields.end());
  };
  csv::Columns columns(table.rows[0].fields);
  // Every accepted row survives a trip through its export fields.
  auto roundTrip = [&](auto parse, auto fields, const auto& at, const auto& exportedAt, bool sets) {
    for (size_t i = 1; i < table.rows.size(); ++i) {
      auto parsed = parse(table.rows[i].fields, at);
      if (!parsed.error.empty()) continue;
      auto name = ParseDataFileName(parsed.file);
      fuzz::Require(name.has_value() && (name->kind == DataKind::kSets) == sets,
                    "a data file of the row's kind is named");
      auto back = parse(fields(parsed.record, vocabulary.CardTypeOfCode(name->typeCode), *name), exportedAt);
      fuzz::Require(back.error.empty() && back.record == parsed.record && back.file == parsed.file,
                    "an accepted row survives export");
    }
  };
  if (interchange::IsSetHeader(columns)) {
    roundTrip([&](const auto& f, const auto& at) { return interchange::ParseSetRow(views(f), at, vocabulary); },
              interchange::SetFields, interchange::SetColumns::Of(columns),
              interchange::SetColumns::Of(csv::Columns(interchange::SetHeader())), true);
  } else {
    roundTrip([&](const auto& f, const auto& at) { return interchange::ParseCardRow(views(f), at, vocabulary); },
              interchange::CardFields, interchange::CardColumns::Of(columns, vocabulary),
              interchange::CardColumns::Of(csv::Columns(interchange::CardHeader(vocabulary)), vocabulary),
              false);
  }
  return 0;
}
