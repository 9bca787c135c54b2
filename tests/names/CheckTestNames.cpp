// Reads the output of `ctest -N` on standard input and fails when a test name would be
// unreadable in a failure report (see TestNameRules.h), naming each such test.
#include <cstddef>
#include <iostream>

#include "TestNameRules.h"

int main() {
    const testnames::Listing listing = testnames::ParseCtestListing(std::cin);
    if (listing.names.empty()) {
        std::cerr << "no test names in the listing: is this the output of ctest -N?\n";
        return 1;
    }
    // A line the parser missed would hide its name from every rule.
    if (listing.total != static_cast<int>(listing.names.size())) {
        std::cerr << "read " << listing.names.size() << " names but ctest reports " << listing.total
                  << " tests: the listing's format has changed\n";
        return 1;
    }
    const auto problems = testnames::CheckNames(listing.names);
    for (const auto& p : problems) {
        std::cout << "test name " << p.name << "\n    " << p.reason << "\n";
    }
    if (!problems.empty()) {
        std::cout << problems.size() << " problem(s) in " << listing.names.size()
                  << " test names. Register GoogleTest binaries with plonkit_add_tests and give "
                     "each parameterised suite a name generator built from the case's meaning.\n";
        return 1;
    }
    std::cout << "all " << listing.names.size() << " test names are readable and unique\n";
    return 0;
}
