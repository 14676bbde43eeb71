/*
 * Writes one line of text to standard output or, for errors, to standard error.
 */
#include "tools/cli/ConsoleOutput.h"

#include <iostream>

namespace kv::cli
{
void printLine (const juce::String& text)
{
    std::cout << text.toStdString() << '\n';
}

void printError (const juce::String& text)
{
    std::cerr << text.toStdString() << '\n';
}
} // namespace kv::cli
