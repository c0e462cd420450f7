// Report creation: the dialogue that defines a report over every card file
// of the selection's card type (the kind and its value, an optional second
// condition, the memo, the quantity-0 and wish-list questions), with the
// " Report Info " window collecting the description, then the search.
#pragma once

namespace sw {

struct ReportContext;

// The ALT+C command. Every Esc or empty answer before the search ends it
// at once, with every window closed, nothing written and the report
// number unused. Returns with row 24 cleared.
void CreateReport(const ReportContext& context);

}  // namespace sw
