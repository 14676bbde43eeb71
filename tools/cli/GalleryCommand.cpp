/*
 * Adds the gallery subcommand, which renders every plate returned by drawKitGallery to a PNG file.
 * The files go into the folder given by --out, resolved against the working directory. Each file's
 * path is printed as soon as it is written, and the first failure stops the run with exit code 1.
 */
#include "tools/cli/GalleryCommand.h"

#include "tools/cli/ConsoleOutput.h"
#include "tools/cli/PngFile.h"
#include "ui/KitGallery.h"

#include <CLI/CLI.hpp>

namespace kv::cli
{
namespace
{
struct GalleryArguments
{
    std::string outputFolder;
};

int writeGallery (const GalleryArguments& args)
{
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (args.outputFolder));
    // A plain file at that path is rejected up front. createDirectory also succeeds when the
    // folder already exists.
    if (folder.existsAsFile() || ! folder.createDirectory())
    {
        printError ("cannot create the folder " + folder.getFullPathName());
        return 1;
    }

    // Plates are written in order, and files written before a failure stay in the folder.
    for (const auto& plate : drawKitGallery())
    {
        const auto file = folder.getChildFile (plate.fileName);
        const bool written = writePngFile (file, plate.image);
        if (! written)
        {
            printError ("cannot write " + file.getFullPathName());
            return 1;
        }
        printLine (file.getFullPathName());
    }
    return 0;
}
} // namespace

ToolCommand addGalleryCommand (CLI::App& tool)
{
    auto args = std::make_shared<GalleryArguments>();
    auto* command = tool.add_subcommand ("gallery", "draw every control of the editor kit into PNG files, without a window");
    command->add_option ("--out", args->outputFolder, "the folder for the PNG files (created if missing)")->required()->type_name ("DIR");
    return { command, [args] { return writeGallery (*args); } };
}
} // namespace kv::cli
