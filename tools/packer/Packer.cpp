// Builds the game's bundle files from content/.
//
//   plonkit_packer <content-dir> <streaming-dir> --gen sprites=<dir> --gen audio=<dir>
//                  [--depfile <file> --stamp <file>]
//
// content/bundles.json lists every bundle (and scene) with its assets; each bundle
// becomes one zip archive "<streaming>/Data/<lower-case name>" (scenes go to
// "<streaming>/Scenes/"), holding a manifest.json and the asset files. The text table
// is copied to "<streaming>/Txt/Local.txt". The packer fails the build when a name is
// used twice, a file is missing, a template is not valid JSON, or a template names a
// sprite or material that no bundle holds.
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Works in two phases. First main reads bundles.json and loads every listed asset into memory,
// while it records which names exist and which ones templates refer to; then, if no error was
// recorded, it writes the archives, the text table and finally the stamp and depfile. Problems met
// on the way are collected in gErrors, so one run can report many of them, and main checks that
// list once before writing and once after. ReadFile notes each file it reads in gInputs, which
// becomes the dependency list.
struct Options {
    fs::path content;
    fs::path streaming;
    std::map<std::string, fs::path> gen;
    fs::path depfile;
    fs::path stamp;
};

std::vector<std::string> gErrors;
// Absolute paths of the files read so far. The set drops duplicates and keeps a sorted order, so
// the depfile does not depend on the order of reading.
std::set<std::string> gInputs;

// Only records the message and returns; the caller must itself skip the bad item or leave. The
// exit code changes when main next looks at gErrors.
void Fail(const std::string& msg) {
    gErrors.push_back(msg);
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Reads the whole file as raw bytes. When the file can't be opened, *out stays untouched and the
// path is not recorded as an input.
bool ReadFile(const fs::path& p, std::string* out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    *out = ss.str();
    gInputs.insert(fs::absolute(p).string());
    return true;
}

// One asset on its way into an archive: data holds the bytes to store, and extra holds the further
// manifest fields, such as border or pivot, that WriteZip merges with name, kind and file.
struct Entry {
    std::string name;
    std::string kind;
    std::string file;  // name inside the archive
    std::string data;
    json extra = json::object();
};

// Collects names that templates refer to (sprites, materials) for the cross-check.
void CollectRefs(const json& node, std::set<std::string>& sprites,
                 std::set<std::string>& materials) {
    // Anything that is not an object ends the recursion here, so a malformed child is passed over
    // without an error.
    if (!node.is_object()) {
        return;
    }
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
        for (const auto& c : *it) {
            if (!c.is_object()) {
                continue;
            }
            if (auto s = c.find("sprite");
                s != c.end() && s->is_string() && !s->get<std::string>().empty()) {
                sprites.insert(s->get<std::string>());
            }
            if (auto m = c.find("material");
                m != c.end() && m->is_string() && !m->get<std::string>().empty()) {
                materials.insert(m->get<std::string>());
            }
            // A frame animation's frames are sprites too.
            if (auto a = c.find("animations"); a != c.end() && a->is_array()) {
                for (const auto& anim : *a) {
                    // For an entry that is not an object, f becomes the end iterator, so the next
                    // test skips it without calling find on it.
                    auto f = anim.is_object() ? anim.find("frames") : anim.end();
                    if (f == anim.end() || !f->is_array()) {
                        continue;
                    }
                    for (const auto& frame : *f) {
                        if (frame.is_string() && !frame.get<std::string>().empty()) {
                            sprites.insert(frame.get<std::string>());
                        }
                    }
                }
            }
        }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array()) {
        for (const auto& ch : *it) {
            CollectRefs(ch, sprites, materials);
        }
    }
}

// Writes to "<out>.tmp" and renames it over the target only after zip_close has succeeded, so a
// failed write leaves an earlier archive in place. Errors go to gErrors as well as into the
// result.
bool WriteZip(const fs::path& out, const std::vector<Entry>& entries) {
    fs::create_directories(out.parent_path());
    fs::path tmp = out;
    tmp += ".tmp";
    std::error_code ec;
    fs::remove(tmp, ec);
    int err = 0;
    zip_t* z = zip_open(tmp.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (z == nullptr) {
        Fail("cannot create " + tmp.string());
        return false;
    }
    json manifest;
    manifest["assets"] = json::array();
    std::vector<std::string> keep;  // zip_source_buffer does not copy: keep the bytes alive
    keep.reserve(entries.size() + 1);
    for (const auto& e : entries) {
        // Starts from the extra fields and then sets name and kind, so these two win if extra ever
        // held the same keys.
        json m = e.extra;
        m["name"] = e.name;
        m["kind"] = e.kind;
        if (!e.file.empty()) {
            m["file"] = e.file;
        }
        manifest["assets"].push_back(m);
    }
    keep.push_back(manifest.dump(1));
    // libzip reads the buffers only in zip_close, and the last argument 0 tells it not to free
    // them. Both keep and entries must therefore stay alive and unchanged until the archive is
    // closed.
    auto add = [&](const std::string& name, const std::string& data) {
        zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
        if (src == nullptr ||
            zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add takes ownership of the source only when it succeeds; after a failure it
            // still belongs to this code and must be freed here.
            if (src != nullptr) {
                zip_source_free(src);
            }
            Fail("cannot add " + name + " to " + out.string());
            return;
        }
        // Fixed times keep builds byte-for-byte repeatable.
        zip_int64_t idx = zip_name_locate(z, name.c_str(), 0);
        if (idx >= 0) {
            zip_file_set_mtime(z, static_cast<zip_uint64_t>(idx), 315532800, 0);
        }
    };
    add("manifest.json", keep.back());
    for (const auto& e : entries) {
        if (!e.file.empty()) {
            add(e.file, e.data);
        }
    }
    if (zip_close(z) != 0) {
        // A failed zip_close leaves z open, so the error text can still be read from it;
        // zip_discard then releases it, and must come after zip_strerror.
        Fail("cannot write " + out.string() + ": " + zip_strerror(z));
        zip_discard(z);
        return false;
    }
    // The temporary file lies in the same folder as the target, so the rename stays within one
    // file system.
    fs::rename(tmp, out, ec);
    if (ec) {
        Fail("cannot rename " + tmp.string());
        return false;
    }
    return true;
}

// A bundle read into memory, waiting for the checks to pass. The scene flag selects the output
// folder and exempts its assets from the unique-name check.
struct Bundle {
    std::string name;
    bool scene = false;
    std::vector<Entry> entries;
};

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    std::vector<std::string> pos;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that comes last without its value fails the i + 1 test and falls through to
        // the positional arguments. Two folders plus a trailing "--stamp" thus make three
        // positions, and the usage text is shown.
        if (a == "--gen" && i + 1 < argc) {
            std::string g = argv[++i];
            size_t eq = g.find('=');
            if (eq != std::string::npos) {
                // Splits at the first '=': "sprites=out/gen" stores "out/gen" under "sprites". A
                // later --gen with the same kind replaces the earlier one.
                opt.gen[g.substr(0, eq)] = g.substr(eq + 1);
            }
        } else if (a == "--depfile" && i + 1 < argc) {
            opt.depfile = argv[++i];
        } else if (a == "--stamp" && i + 1 < argc) {
            opt.stamp = argv[++i];
        } else {
            pos.push_back(a);
        }
    }
    if (pos.size() != 2) {
        std::cerr << "usage: plonkit_packer <content-dir> <streaming-dir> [--gen kind=dir]... "
                     "[--depfile f --stamp f]\n";
        return 2;
    }
    opt.content = pos[0];
    opt.streaming = pos[1];

    std::string listText;
    if (!ReadFile(opt.content / "bundles.json", &listText)) {
        std::cerr << "packer: cannot read bundles.json\n";
        return 1;
    }
    // The false argument turns exceptions off: a syntax error gives a discarded value, which has
    // to be tested before use.
    json list = json::parse(listText, nullptr, false);
    if (list.is_discarded() || !list.is_object()) {
        std::cerr << "packer: bundles.json is not valid JSON\n";
        return 1;
    }

    // Sprite metadata from the generator.
    json spriteMeta = json::object();
    if (opt.gen.count("sprites")) {
        std::string metaText;
        // A sprites.json that can't be read is no error; sprites then carry only the border and
        // pivot written in bundles.json.
        if (ReadFile(opt.gen["sprites"] / "sprites.json", &metaText)) {
            spriteMeta = json::parse(metaText, nullptr, false);
            if (spriteMeta.is_discarded()) {
                // Back to an empty object, so that the lookups by sprite name below still work
                // while the remaining assets are checked.
                spriteMeta = json::object();
                Fail("sprites.json is not valid JSON");
            }
        }
    }

    std::vector<Bundle> bundles;
    std::map<std::string, std::string> owner;  // asset name -> bundle (non-texture names)
    std::set<std::string> spriteNames;
    std::set<std::string> materialNames;
    // Parsed templates are kept until all bundles and scenes are read, because a template may name
    // a sprite from a bundle that comes later in the list.
    std::vector<std::pair<std::string, json>> templates;

    // Loads one bundle with its assets. A faulty asset is reported and skipped, and reading goes
    // on with the next one, so its siblings are still checked in the same run.
    auto readBundle = [&](const json& bj, bool scene) {
        Bundle b;
        b.scene = scene;
        if (!bj.is_object() || !bj.contains("name") || !bj["name"].is_string()) {
            Fail("a bundle without a name");
            return;
        }
        b.name = bj["name"].get<std::string>();
        if (bj.contains("assets") && bj["assets"].is_array()) {
            for (const auto& aj : bj["assets"]) {
                Entry e;
                e.name = aj.value("name", "");
                e.kind = aj.value("kind", "");
                if (e.name.empty() || e.kind.empty()) {
                    Fail(b.name + ": an asset without name or kind");
                    continue;
                }
                fs::path src;
                std::string ext;
                // An explicit file wins over gen when an asset has both. A generated file is found
                // by the asset's name: a clip "Click" from the audio folder is read from
                // "Click.wav", and any other kind gets ".png".
                if (aj.contains("file")) {
                    src = opt.content / aj["file"].get<std::string>();
                    ext = src.extension().string();
                } else if (aj.contains("gen")) {
                    std::string g = aj["gen"].get<std::string>();
                    if (!opt.gen.count(g)) {
                        Fail(e.name + ": unknown generated folder " + g);
                        continue;
                    }
                    ext = e.kind == "clip" ? ".wav" : ".png";
                    src = opt.gen[g] / (e.name + ext);
                } else {
                    Fail(e.name + ": no file and no generated source");
                    continue;
                }
                if (!ReadFile(src, &e.data)) {
                    Fail(e.name + ": missing " + src.string());
                    continue;
                }
                // The archive name comes from the asset's name and the source's extension, not
                // from the source's file name: asset "Board" from "ui/board_v2.json" is stored as
                // "Board.json".
                e.file = e.name + ext;
                // Keys not used up by the packer itself pass unchanged into the manifest, so a new
                // asset property needs no change here.
                for (auto it = aj.begin(); it != aj.end(); ++it) {
                    if (it.key() != "name" && it.key() != "kind" && it.key() != "file" &&
                        it.key() != "gen") {
                        e.extra[it.key()] = it.value();
                    }
                }
                if (e.kind == "sprite" && spriteMeta.contains(e.name)) {
                    const json& m = spriteMeta[e.name];
                    // A border or pivot given in bundles.json takes precedence; the generator's
                    // value only fills a gap.
                    if (m.contains("border") && !e.extra.contains("border")) {
                        e.extra["border"] = m["border"];
                    }
                    if (m.contains("pivot") && !e.extra.contains("pivot")) {
                        e.extra["pivot"] = m["pivot"];
                    }
                }
                if (e.kind == "template" || e.kind == "material") {
                    json j = json::parse(e.data, nullptr, false);
                    if (j.is_discarded()) {
                        Fail(e.name + ": " + src.string() + " is not valid JSON");
                        continue;
                    }
                    if (e.kind == "template") {
                        templates.push_back({e.name, j});
                    }
                    e.data = j.dump();  // compact
                }
                // Asset names share one namespace across all bundles and all kinds, so a sprite
                // and a template can't have the same name. Scenes are left out, and may repeat a
                // name.
                if (!scene) {
                    if (owner.count(e.name)) {
                        Fail("asset name " + e.name + " is in both " + owner[e.name] + " and " +
                             b.name);
                    }
                    owner[e.name] = b.name;
                }
                // Unlike the unique-name check, this also counts sprites from scenes, so a
                // template may refer to one that only a scene holds.
                if (e.kind == "sprite") {
                    spriteNames.insert(e.name);
                }
                if (e.kind == "material") {
                    materialNames.insert(e.name);
                }
                b.entries.push_back(std::move(e));
            }
        }
        bundles.push_back(std::move(b));
    };

    if (list.contains("bundles") && list["bundles"].is_array()) {
        for (const auto& bj : list["bundles"]) {
            readBundle(bj, false);
        }
    }
    if (list.contains("scenes") && list["scenes"].is_array()) {
        for (const auto& bj : list["scenes"]) {
            readBundle(bj, true);
        }
    }

    // Every sprite and material a template names must be packed somewhere.
    for (const auto& [name, j] : templates) {
        // Fresh sets for each template: a sprite it names several times is reported once, but two
        // templates naming the same missing sprite give two messages.
        std::set<std::string> sprites;
        std::set<std::string> materials;
        CollectRefs(j, sprites, materials);
        for (const auto& s : sprites) {
            if (!spriteNames.count(s)) {
                Fail("template " + name + " names sprite " + s + ", which no bundle holds");
            }
        }
        for (const auto& m : materials) {
            if (!materialNames.count(m)) {
                Fail("template " + name + " names material " + m + ", which no bundle holds");
            }
        }
    }

    // Last stop before any output is written: with an error up to here, the streaming folder has
    // not been touched.
    if (!gErrors.empty()) {
        for (const auto& e : gErrors) {
            std::cerr << "packer: " << e << "\n";
        }
        return 1;
    }

    for (const auto& b : bundles) {
        // Only the bundle's name is lower-cased, not the folder: a bundle "MainUI" goes to
        // "Data/mainui". Code that opens it on a case-sensitive file system must use the same
        // spelling.
        fs::path out = opt.streaming / (b.scene ? "Scenes" : "Data") / Lower(b.name);
        // The result can be dropped because WriteZip also records its failures in gErrors, which
        // is checked again below; the other bundles are still written.
        WriteZip(out, b.entries);
    }

    // The text table.
    std::string table;
    if (ReadFile(opt.content / "Txt" / "Local.txt", &table)) {
        fs::create_directories(opt.streaming / "Txt");
        std::ofstream(opt.streaming / "Txt" / "Local.txt", std::ios::binary) << table;
    } else {
        Fail("missing Txt/Local.txt");
    }

    if (!gErrors.empty()) {
        for (const auto& e : gErrors) {
            std::cerr << "packer: " << e << "\n";
        }
        return 1;
    }
    // Reached only when no error was recorded, so a failed run does not renew the stamp. The
    // depfile is written only together with a stamp, since the stamp's path is the target of its
    // rule.
    if (!opt.stamp.empty()) {
        std::ofstream(opt.stamp) << bundles.size() << " bundles\n";
        if (!opt.depfile.empty()) {
            std::ofstream d(opt.depfile);
            d << opt.stamp.string() << ":";
            for (const auto& in : gInputs) {
                std::string esc;
                for (char c : in) {
                    if (c == ' ') {
                        esc += '\\';
                    }
                    esc += c;
                }
                // Each input goes on its own line; the backslash before the line break continues
                // the rule.
                d << " \\\n  " << esc;
            }
            d << "\n";
        }
    }
    std::cout << "packed " << bundles.size() << " bundles\n";
    return 0;
}
