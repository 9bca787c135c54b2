// The rules that keep every CTest name readable in a failure report: no printed object
// bytes or pointers, no printed parameter, no case known only by its index, no name twice.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace testnames {

struct Problem {
    std::string name;
    std::string reason;  // one short sentence, e.g. "is not unique"
};

// Every problem of every name, in the order of the names; an empty result means all is well.
// A name with several faults is reported once per fault; a repeated name once, at its second
// appearance.
std::vector<Problem> CheckNames(const std::vector<std::string>& names);

struct Listing {
    std::vector<std::string> names;
    int total = -1;  // the count ctest printed at the end, -1 when it printed none
};

// The test names in the output of `ctest -N`, in order ("  Test  #12: Suite.Case").
Listing ParseCtestListing(std::istream& in);

}  // namespace testnames
