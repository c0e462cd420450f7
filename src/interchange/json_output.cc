#include "interchange/json_output.h"

#include <charconv>
#include <string>

#include "interchange/collection.h"

namespace sw::interchange {

// Read back with from_chars, which no locale's decimal comma changes.
double JsonMoney(double amount) {
  std::string text = MoneyText(CountedPrice(amount));
  double number = 0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

void WriteJson(std::ostream& out, const Json& document) {
  out << document.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

}  // namespace sw::interchange
