#pragma once

#include <QFile>
#include <QString>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "text/language.h"

// Runs the command line in-process with its three streams in temporary files, in a language set
// here (Czech unless asked otherwise), whatever the machine's locale.

namespace qm {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

inline std::string drain(std::FILE* file)
{
    std::rewind(file);
    std::string bytes;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

inline CliRun run(std::vector<std::string> args, const std::string& input = "", Language language = Language::Czech)
{
    setMessageLanguage(language);
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    const int status = runCli(args, in, out, err);
    std::fclose(in);
    return { status, drain(out), drain(err) };
}

inline std::string readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

} // namespace qm
