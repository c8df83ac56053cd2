// velbrook: plays the game from build index 0, or checks content files.
#include <cstdio>
#include <iostream>
#include <system_error>

#include "app/AssetsFolder.h"
#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/LogFile.h"
#include "app/PlayRun.h"
#include "platform/prefs/PrefsCommand.h"

namespace {

// The data folder must exist and be a folder before anything opens files in it.
bool prepareDataDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!ec && std::filesystem::is_directory(dir, ec)) return true;
    std::fprintf(stderr, "velbrook: cannot use the data folder %s: %s\n", dir.c_str(),
                 ec ? ec.message().c_str() : "not a folder");
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    vb::CommandLine cl = vb::CommandLine::parse(argc, argv);
    if (cl.exitStatus) {
        std::fputs(cl.output.c_str(), *cl.exitStatus == 0 ? stdout : stderr);
        return *cl.exitStatus;
    }
    if (!cl.prefs.empty()) return vb::runPrefsCommand(cl.prefs, cl.dataDir, std::cout, std::cerr);

    std::string error;
    auto assets = vb::findAssetsFolder(cl.assetsDir, error);
    if (!assets) {
        std::fprintf(stderr, "velbrook: %s\n", error.c_str());
        return 2;
    }
    if (cl.listTypes) return vb::listTypes(std::cout);
    if (!prepareDataDir(cl.dataDir)) return 1;
    if (!cl.check.empty()) return vb::checkFiles(cl, *assets);

    vb::LogFile logFile(cl.dataDir);
    if (!logFile.error().empty()) std::fprintf(stderr, "velbrook: %s\n", logFile.error().c_str());
    return vb::playRun(cl, *assets);
}
