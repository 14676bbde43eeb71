#include "EditorWindowCheck.h"

#include "EmbeddedWindowProbe.h"
#include "MessagePump.h"
#include "RandomBlocks.h"
#include "WindowServerErrors.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <atomic>

namespace kv::hostcheck
{
namespace
{
constexpr int expectedWidth = 1200;
constexpr int expectedHeight = 940;
constexpr int openCloseCycles = 50;
// Time the plug-in gets to show its window inside the host's, or to report its latency. Generous:
// the sanitizer builds are many times slower than the release build.
constexpr int pluginResponseTimeoutMs = 10000;
constexpr int pumpBetweenCyclesMs = 20;
constexpr double sampleRate = 48000.0;
constexpr int maxBlock = 512;

// The host's window around a plug-in editor, owning it, as a DAW's plug-in window does.
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::AudioProcessorEditor* editor)
        : DocumentWindow ("KESTRAVO (host check)", juce::Colours::black, DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar (true);
        setContentOwned (editor, true);
        setResizable (editor->isResizable(), false);
        setTopLeftPosition (20, 20);
        setVisible (true);
    }

    ~HostWindow() override { clearContentComponent(); }

    void closeButtonPressed() override {}
};

// The framework's VST3 host embeds the plug-in's own window through an XEmbed component, its
// editor's only child.
juce::XEmbedComponent* embeddingOf (juce::AudioProcessorEditor& editor)
{
    return editor.getNumChildComponents() == 1 ? dynamic_cast<juce::XEmbedComponent*> (editor.getChildComponent (0)) : nullptr;
}

EmbeddedWindow pluginWindowOf (juce::AudioProcessorEditor& editor)
{
    auto* embedding = embeddingOf (editor);
    return embedding != nullptr ? probeEmbeddedWindow (embedding->getHostWindowID()) : EmbeddedWindow {};
}

bool hasExpectedSize (const EmbeddedWindow& w)
{
    return w.count == 1 && w.viewable && w.width == expectedWidth && w.height == expectedHeight;
}

juce::String describe (const EmbeddedWindow& w)
{
    return juce::String (w.count) + " window(s), " + juce::String (w.width) + " x " + juce::String (w.height)
           + (w.viewable ? ", shown" : ", not shown");
}

juce::String describe (const juce::Component& c)
{
    return juce::String (c.getWidth()) + " x " + juce::String (c.getHeight());
}

// Opens the editor in a window and waits until the plug-in has shown its own window inside it.
std::unique_ptr<HostWindow> openEditor (juce::AudioPluginInstance& plugin, juce::AudioProcessorEditor*& editor)
{
    editor = plugin.createEditorIfNeeded();
    if (editor == nullptr)
        return nullptr;
    auto window = std::make_unique<HostWindow> (editor);
    pumpMessagesUntil ([editor] { return hasExpectedSize (pluginWindowOf (*editor)); }, pluginResponseTimeoutMs);
    return window;
}

// Answers whether the editor opened; the instance is prepared then.
bool checkFirstOpening (Findings& f, juce::AudioPluginInstance& plugin)
{
    juce::AudioProcessorEditor* editor = nullptr;
    auto window = openEditor (plugin, editor);
    f.check (window != nullptr, "the instance gives its host an editor");
    if (window == nullptr)
        return false;

    f.check (embeddingOf (*editor) != nullptr, "the host embeds the plug-in's own window");
    f.equal (describe (*editor), juce::String ("1200 x 940"), "the editor's size as the host sees it");
    f.equal (describe (pluginWindowOf (*editor)), juce::String ("1 window(s), 1200 x 940, shown"), "the plug-in's window on the display");

    // The instance is prepared while its window is open. On Linux the framework's VST3 wrapper runs
    // the plug-in's messages on a thread of its own while no editor is open, so the latency report
    // that follows preparation would reach the host off its message thread, which the framework's
    // host asserts on (the bundle check meets that); with the window open it comes through the
    // host's run loop, and this check stays about the window.
    plugin.prepareToPlay (sampleRate, maxBlock);
    pumpMessagesUntil ([&plugin] { return plugin.getLatencySamples() != 0; }, pluginResponseTimeoutMs);

    // A DAW resizes the plug-in's view only if the view says it can be resized: the framework's
    // host asks the view exactly then, and otherwise keeps the view at the size the plug-in gives.
    // (The framework's window for a VST3 view always says it is not resizable itself, whatever the
    // view answers, so only what happens to the view shows the answer.)
    window->setContentComponentSize (800, 600);
    pumpMessages (200);
    if (auto* embedding = embeddingOf (*editor))
        f.equal (describe (*embedding), juce::String ("1200 x 940"), "after the host asks for 800 x 600, the view stays 1200 x 940");
    f.equal (describe (pluginWindowOf (*editor)), juce::String ("1 window(s), 1200 x 940, shown"),
             "after the host asks for 800 x 600, the plug-in's window stays 1200 x 940");

    window.reset();
    pumpMessages (pumpBetweenCyclesMs);
    f.check (plugin.getActiveEditor() == nullptr, "closing the window leaves the instance without an editor");
    return true;
}

// The host's audio thread: processes blocks with random notes until told to stop.
class AudioThread : public juce::Thread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& p) : juce::Thread ("host audio"), plugin (p) {}

    void run() override
    {
        std::mt19937 random (20261213);
        bool finite = true;
        constexpr int blocksPerRound = 8;
        while (! threadShouldExit())
        {
            processBlocks (plugin, blocksPerRound, maxBlock, random, finite);
            blocks += blocksPerRound;
            // Leaves the message thread and the window server some of this small machine.
            wait (1);
        }
        allFinite = finite;
    }

    std::atomic<int> blocks { 0 };
    std::atomic<bool> allFinite { true };

private:
    juce::AudioPluginInstance& plugin;
};

void checkOpenCloseWhileProcessing (Findings& f, juce::AudioPluginInstance& plugin)
{
    AudioThread audio (plugin);
    audio.startThread();

    const auto start = juce::Time::getMillisecondCounterHiRes();
    int opened = 0;
    int shownAtSize = 0;
    int closedCleanly = 0;
    for (int cycle = 0; cycle < openCloseCycles; ++cycle)
    {
        juce::AudioProcessorEditor* editor = nullptr;
        auto window = openEditor (plugin, editor);
        if (window == nullptr)
            continue;
        ++opened;
        const auto shown = pluginWindowOf (*editor);
        if (hasExpectedSize (shown) && describe (*editor) == "1200 x 940")
            ++shownAtSize;
        else
            Findings::info ("cycle " + juce::String (cycle) + ": " + describe (*editor) + ", " + describe (shown));

        window.reset();
        pumpMessages (pumpBetweenCyclesMs);
        if (plugin.getActiveEditor() == nullptr)
            ++closedCleanly;
    }
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    const int blocksDuringCycles = audio.blocks;

    f.check (audio.stopThread (5000), "the audio thread stops");
    plugin.releaseResources();
    pumpMessages (100);

    const juce::String cycles (openCloseCycles);
    f.equal (opened, openCloseCycles, "editor opened in every one of " + cycles + " cycles while audio runs");
    f.equal (shownAtSize, openCloseCycles, "the plug-in's window shown at 1200 x 940 in every cycle");
    f.equal (closedCleanly, openCloseCycles, "the instance is without an editor after every close");
    f.check (blocksDuringCycles > 0, "the audio thread processed blocks meanwhile (" + juce::String (blocksDuringCycles) + ")");
    f.check (audio.allFinite, "every sample processed meanwhile is finite");
    Findings::info (cycles + " open/close cycles took " + juce::String (seconds, 2) + " s");
}
} // namespace

void checkEditorWindow (Findings& f, juce::AudioPluginInstance& plugin)
{
    const bool haveDisplay = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    f.check (haveDisplay, "a display to open the editor on (run under a virtual one: xvfb-run -a)");
    if (! haveDisplay)
        return;
    reportWindowServerErrors();

    f.check (plugin.hasEditor(), "the instance says it has an editor");
    if (checkFirstOpening (f, plugin))
        checkOpenCloseWhileProcessing (f, plugin);
    Findings::info ("window server errors: " + juce::String (windowServerErrorCount()));
}
} // namespace kv::hostcheck
