// A small baseball collection for the report tests: card files of two
// years, two manufacturers and the rare cards, a set file and a file of
// another card type that no baseball report may touch.
#pragma once

#include <string>
#include <vector>

#include "text/convert.h"
#include "data/card_file.h"
#include "records.h"
#include "test_program.h"

namespace sw::test {

struct ReportCollection : TestProgram {
  ReportCollection() {
    Program& p = program;
    p.selection.cardType = "BASEBALL";
    p.selection.cardTypeCode = "BSBL";
    p.defs.manufacturers[0] = FixedText("Topps", 12);
    p.defs.manufacturers[1] = FixedText("Fleer", 12);
    p.defs.windowData[0][0] = FixedText("RC", 10);
    dir.Write("TOPSBSBL.D92", FileOf({Card("TOPPS", 1, "K.", "Griffey", 2, 5, 12, {"RC"}),
                                      Card("TOPPS", 2, "", "Ryan", 1, 0.5, 2),
                                      Card("TOPPS", 3, "", "Zero", 0, 1, 3)}));
    dir.Write("TOPSBSBL.D88", FileOf({Card("TOPPS", 10, "B.", "Sample", 1, 20, 40, {"", "RC"})}));
    dir.Write("FLERBSBL.D88", FileOf({Card("FLEER", 20, "", "Sample", 3, 2, 4, {"", "", "rc"})}));
    dir.Write("MIXDBSBL.DRR",
              FileOf({Card("DONRUSS", 30, "", "Griffey", 1, 100, 250, {"RC ROOKIE"})}));
    dir.Write("TOPSBSBL.SET", std::string(55, 'x'));
    dir.Write("TOPSFOOT.D92", FileOf({Card("TOPPS", 5, "", "Montana", 1, 50, 90)}));
  }

  // The cards of a report file, one per match line: year code, manufacturer
  // and player ("RR DONRUSS Griffey").
  std::vector<std::string> Found(const std::string& name = "SWREPORT.001") const {
    std::vector<std::string> found;
    std::string text = dir.Read(name);
    size_t start = 0;
    int line = 0;
    while (start < text.size()) {
      size_t end = text.find("\r\n", start);
      std::string row = text.substr(start, end - start);
      start = end + 2;
      if (++line <= 7) continue;
      if (row == " " + std::string(78, '-')) break;
      found.push_back(row.substr(2, 2) + " " + TrimRight(row.substr(5, 12)) + " " +
                      Trim(row.substr(22, 22)));
    }
    return found;
  }
};

}  // namespace sw::test
