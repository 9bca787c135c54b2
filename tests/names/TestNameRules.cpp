#include "TestNameRules.h"

#include <charconv>
#include <regex>
#include <set>

namespace testnames {

namespace {

// gtest prints a pointer as 0x and at least eight hexadecimal digits on the platforms we
// build for; shorter runs can be honest numbers in a name ("0xFF").
const std::regex kAddress("0x[0-9A-Fa-f]{8,}");

// A value-parameterised case: Prefix/Suite.Case/Suffix. Only digits in the suffix means the
// suite has no name generator and the case is known by its place in the table.
const std::regex kIndexOnly("^[^/ ]+/[^/. ]+\\.[^/ ]+/[0-9]+$");

const std::regex kListed("^ *Test +#[0-9]+: (.*)$");
const std::regex kTotal("^Total Tests: ([0-9]+)$");

}  // namespace

std::vector<Problem> CheckNames(const std::vector<std::string>& names) {
    std::vector<Problem> problems;
    std::set<std::string> seen;
    for (const std::string& name : names) {
        if (name.find("-byte object") != std::string::npos) {
            problems.push_back({name, "holds the bytes of a printed object"});
        }
        if (name.find("GetParam()") != std::string::npos) {
            problems.push_back({name, "holds a printed parameter"});
        }
        if (std::regex_search(name, kAddress)) {
            problems.push_back({name, "holds a raw address"});
        }
        if (std::regex_match(name, kIndexOnly)) {
            problems.push_back(
                {name, "is known only by its index: give the suite a name generator"});
        }
        if (!seen.insert(name).second) {
            problems.push_back({name, "is not unique"});
        }
    }
    return problems;
}

Listing ParseCtestListing(std::istream& in) {
    Listing listing;
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (std::regex_match(line, m, kListed)) {
            listing.names.push_back(m[1].str());
        } else if (std::regex_match(line, m, kTotal)) {
            const std::string digits = m[1].str();
            int total = 0;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), total);
            listing.total =
                error == std::errc() && end == digits.data() + digits.size() ? total : -1;
        }
    }
    return listing;
}

}  // namespace testnames
