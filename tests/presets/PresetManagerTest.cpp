/*
 * Tests the preset manager through the shared fixture. Factory presets take indices 0 to 99, and
 * user presets saved as .kstrv files in the user folder follow from 100. The tests cover loading
 * and stepping, saving, deleting, importing, exporting, the modified check, and how a project's
 * saved state names its preset. Each test drives the fixture's manager and holder and reads values
 * back with holder.get. Refused, broken or failing calls must leave holder.snapshot() and the
 * fixture's changes count as they were; that count rises by one per successful load or save.
 */
#include "presets/FactoryPresets.h"

#include "support/PresetFixture.h"

using kv::test::PresetFixture;
using kv::test::TreeHolder;

namespace
{
// Counts, per parameter, the gestures and value changes a host would be told about.
struct HostRecorder : juce::AudioProcessorParameter::Listener
{
    // Registers on every parameter the processor holds at construction, and the destructor walks
    // the same list to unregister, so the recorder must be destroyed before the processor it
    // refers to.
    explicit HostRecorder (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~HostRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    void parameterValueChanged (int index, float) override { ++changes[index]; }
    // One callback serves both ends of a gesture; the flag picks the begins or the ends map.
    void parameterGestureChanged (int index, bool starting) override { ++(starting ? begins : ends)[index]; }

    juce::AudioProcessor& processor;
    // Keyed by parameter index; operator[] on an index never reported inserts and reads 0, which
    // the gesture test relies on for sample parameters.
    std::map<int, int> changes, begins, ends;
};

// Wraps the given PARAM elements in a Parameters root with an XML declaration; an empty argument
// gives a root with no children.
juce::String presetText (const juce::String& params)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Parameters>" + params + "</Parameters>\n";
}
} // namespace

// A fresh manager has no current preset, index -1 with an empty name, and lists only the 100
// factory presets.
TEST_F (PresetFixture, OneIndexSpaceStartsWithTheHundredFactoryPresets)
{
    EXPECT_EQ (manager->getNumPresets(), 100);
    EXPECT_EQ (manager->getNumFactoryPresets(), 100);
    EXPECT_EQ (manager->getCurrentIndex(), -1);
    EXPECT_EQ (manager->getCurrentPresetName(), "");
    EXPECT_FALSE (manager->isModified());
    EXPECT_EQ (manager->getFileWildcard(), "*.kstrv");
    EXPECT_TRUE (manager->canImportExport());

    // Probes both ends of the factory range and one step past each. Since no user preset exists
    // yet, -1 and 100 both give an empty name and are not factory presets.
    const struct
    {
        int index;
        const char* name;
        bool factory;
    } cases[] = {
        { -1, "", false },  { 0, "ROCK / BIG STAGE", true }, { 3, "ROCK / ARENA", true }, { 99, "INDUSTRIAL / FURNACE", true },
        { 100, "", false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (manager->getPresetName (c.index), c.name) << c.index;
        EXPECT_EQ (manager->isFactoryPreset (c.index), c.factory) << c.index;
    }
}

TEST_F (PresetFixture, SteppingStopsAtBothEndsAndStartsAtTheFirstPreset)
{
    // With no current preset, stepping back lands on index 0 rather than staying at -1. Stepping
    // again at 0 clamps there instead of wrapping.
    manager->loadPreviousPreset();
    EXPECT_EQ (manager->getCurrentIndex(), 0);
    manager->loadPreviousPreset();
    EXPECT_EQ (manager->getCurrentIndex(), 0);

    manager->loadPreset (99);
    manager->loadNextPreset();
    EXPECT_EQ (manager->getCurrentIndex(), 99);
    manager->loadPreviousPreset();
    EXPECT_EQ (manager->getCurrentIndex(), 98);

    // With a user preset the last index moves on to it.
    ASSERT_TRUE (manager->saveUserPreset ("Mine"));
    // Saving makes the new user preset current, so 99 is loaded again first. The next step then
    // reaches the user preset at 100, and the step after that clamps there.
    manager->loadPreset (99);
    manager->loadNextPreset();
    EXPECT_EQ (manager->getCurrentIndex(), 100);
    manager->loadNextPreset();
    EXPECT_EQ (manager->getCurrentIndex(), 100);

    // Out-of-range loads do nothing at all.
    const auto changesBefore = changes;
    // With one user preset the valid range is 0 to 100. Both -1 and 101 fall outside it, so
    // neither moves the index nor raises the changes count.
    manager->loadPreset (-1);
    manager->loadPreset (101);
    EXPECT_EQ (manager->getCurrentIndex(), 100);
    EXPECT_EQ (changes, changesBefore);
}

// Loading factory preset 4 keeps every sample_ value the user set. Every other parameter goes back
// to its default unless the row names it. The factory index is then recorded in the state.
TEST_F (PresetFixture, FactoryLoadResetsEverythingButTheSampleAndAppliesTheRow)
{
    const struct
    {
        const char* id;
        float value;
    } sampleSettings[] = {
        { "sample_level", -12.0f },
        { "sample_pitch", 5.0f },
        { "sample_reverse", 1.0f },
        { "sample_embed", 0.0f },
    };
    for (const auto& s : sampleSettings)
        holder.set (s.id, s.value);

    // Each of these is set away from what preset 4 gives so the reset shows: phrase_enable returns
    // to 1, the other three to 0.
    holder.set ("phrase_enable", 0.0f);
    holder.set ("global_seed", 77.0f);
    holder.set ("tom_2_pan", 0.5f);
    holder.set ("pitch", 3.0f);

    manager->loadPreset (4);

    for (const auto& s : sampleSettings)
        EXPECT_FLOAT_EQ (holder.get (s.id), s.value) << s.id;

    EXPECT_FLOAT_EQ (holder.get ("phrase_enable"), 1.0f);
    EXPECT_FLOAT_EQ (holder.get ("global_seed"), 0.0f);
    EXPECT_FLOAT_EQ (holder.get ("tom_2_pan"), 0.0f);
    EXPECT_FLOAT_EQ (holder.get ("pitch"), 0.0f);
    EXPECT_FLOAT_EQ (holder.get ("tom_1_pan"), 0.75f);
    EXPECT_FLOAT_EQ (holder.get ("tom_3_pan"), -0.75f);
    EXPECT_FLOAT_EQ (holder.get ("tom_1_tune"), 99.84f);

    EXPECT_EQ (manager->getCurrentIndex(), 4);
    EXPECT_EQ (manager->getCurrentPresetName(), "ROCK / CLOSE MICS");
    // The factory identity is stored as the decimal index, and any file identity is removed, so
    // the state names one preset.
    EXPECT_EQ (attribute ("vmPresetFactory"), "4");
    EXPECT_FALSE (hasAttribute ("vmPresetFile"));
    // One successful load gives exactly one change.
    EXPECT_EQ (changes, 1);
}

TEST_F (PresetFixture, EveryFactoryPresetLoadsItsOwnValuesAndThenReadsUnmodified)
{
    // row.pairs() yields only the values that row sets. Anything else is covered by the reset
    // test, and the 1e-3 tolerance allows for rounding of stored values.
    for (int index = 0; index < kv::numFactoryPresets; ++index)
    {
        const auto& row = kv::factoryPreset (index);
        SCOPED_TRACE (row.name);
        manager->loadPreset (index);

        for (const auto& pair : row.pairs())
            EXPECT_NEAR (holder.get (pair.id), pair.value, 1.0e-3f) << pair.id;

        // Right after a load, the preset must compare equal to itself.
        EXPECT_FALSE (manager->isModified());
    }
}

TEST_F (PresetFixture, FactoryLoadTellsTheHostOneGesturePerParameter)
{
    // Drive is moved off the row's value first. Even parameters already at their target are
    // expected to report one value change, so every non-sample parameter counts exactly one.
    holder.set ("drive", 99.0f);
    HostRecorder recorder (holder);

    manager->loadPreset (0);

    const auto& parameters = holder.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
    {
        // Assumes every parameter of the holder is a RangedAudioParameter, as it reads paramID
        // through the cast.
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameters[i])->paramID;
        // Sample parameters belong to the user, so a factory load must send them no gesture and no
        // value at all.
        const auto expected = id.startsWith ("sample_") ? 0 : 1;
        EXPECT_EQ (recorder.begins[i], expected) << id;
        EXPECT_EQ (recorder.ends[i], expected) << id;
        EXPECT_EQ (recorder.changes[i], expected) << id;
    }
}

TEST_F (PresetFixture, FactoryPresetIsModifiedOnlyBySoundParameters)
{
    manager->loadPreset (12);
    ASSERT_FALSE (manager->isModified());

    // Moves in normalised terms: beyond the 0.0001 tolerance counts, below it does not.
    const struct
    {
        const char* id;
        float move;
        bool modified;
    } cases[] = {
        { "drive", 0.0002f, true },        { "global_seed", 0.01f, true }, // not in the row: compared with its default
        { "phrase_enable", -1.0f, true },  { "tom_1_decay", 0.00005f, false },
        { "sample_level", -0.3f, false }, // sample parameters are the user's, not the preset's
        { "sample_reverse", 1.0f, false },
    };
    for (const auto& c : cases)
    {
        // Each case moves one parameter, checks the flag, then restores the exact prior normalised
        // value. That way every case starts from the unmodified preset.
        auto& parameter = holder.param (c.id);
        const auto before = parameter.getValue();
        // jlimit keeps the target inside 0..1, so phrase_enable's -1 move clamps at 0 and
        // sample_reverse's +1 clamps at 1.
        parameter.setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, before + c.move));
        EXPECT_EQ (manager->isModified(), c.modified) << c.id;
        parameter.setValueNotifyingHost (before);
        EXPECT_FALSE (manager->isModified()) << c.id;
    }

    // Loading the same index again reapplies the row and clears the modified state.
    holder.set ("drive", 80.0f);
    manager->loadPreset (12);
    EXPECT_FALSE (manager->isModified()) << "loading again clears the change";
}

TEST_F (PresetFixture, SavingTurnsTheNameIntoAFileInsideThePresetFolder)
{
    // These instance-level properties test what a save keeps: phraseLocks must go into the file,
    // while sampleData and samplePath must stay out.
    holder.tree.state.setProperty ("sampleData", "UklGRg==", nullptr);
    holder.tree.state.setProperty ("samplePath", "/somewhere/kick.wav", nullptr);
    holder.tree.state.setProperty ("phraseLocks", "0:5", nullptr);
    holder.set ("drive", 42.0f);
    manager->loadPreset (3);
    holder.set ("sample_level", -7.5f);

    // Both slash kinds are replaced with underscores, giving Big_Room_Toms.kstrv inside the user
    // folder. It is listed at 100 and made current.
    ASSERT_TRUE (manager->saveUserPreset ("Big/Room\\Toms"));

    const auto file = userFolder().getChildFile ("Big_Room_Toms.kstrv");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (manager->getNumPresets(), 101);
    EXPECT_EQ (manager->getPresetName (100), "Big_Room_Toms");
    EXPECT_EQ (manager->getCurrentIndex(), 100);
    EXPECT_EQ (attribute ("vmPresetFile"), file.getFullPathName());
    EXPECT_FALSE (hasAttribute ("vmPresetFactory"));
    // Two changes: the factory load of 3 and the save.
    EXPECT_EQ (changes, 2);

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml")) << text;
    // The written text must use CRLF line endings.
    EXPECT_TRUE (text.contains ("\r\n"));

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Parameters");
    // One PARAM child per parameter; the holder is expected to have 83, the same count the copied
    // state shows in the import test.
    EXPECT_EQ (xml->getNumChildElements(), 83);
    EXPECT_EQ (xml->getStringAttribute ("phraseLocks"), "0:5");
    for (const auto* excluded : { "sampleData", "samplePath", "vmPresetFactory", "vmPresetFile" })
        EXPECT_FALSE (xml->hasAttribute (excluded)) << excluded;

    // Unlike factory rows, a user preset stores sample parameters with their live value, here
    // -7.5.
    const auto* level = xml->getChildByAttribute ("id", "sample_level");
    ASSERT_NE (level, nullptr);
    EXPECT_DOUBLE_EQ (level->getDoubleAttribute ("value"), -7.5);

    // Saving again under the same name replaces the file and leaves no staging file behind.
    holder.set ("drive", 10.0f);
    ASSERT_TRUE (manager->saveUserPreset ("Big/Room\\Toms"));
    EXPECT_EQ (manager->getNumPresets(), 101);
    // Exactly one entry in the folder proves the second save replaced the file rather than adding
    // one beside it.
    EXPECT_EQ (userFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetFixture, NamesNoFileCanHoldAreRefusedAndChangeNothing)
{
    manager->loadPreset (5);
    const auto before = holder.snapshot();

    // Refused names are blank or whitespace-only, contain characters not allowed in file names,
    // contain a control character, are a reserved device name in either case or with an extension,
    // or run to 300 characters.
    const juce::String refused[] = {
        "",        "   ",      "\t\n",   "a:b", "what?", "star*",      "pipe|",
        "<angle>", "quote\"d", "bell\a", "CON", "nul",   "com1.drums", juce::String::repeatedString ("x", 300),
    };
    for (const auto& name : refused)
        EXPECT_FALSE (manager->saveUserPreset (name)) << name;

    EXPECT_EQ (userFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (manager->getNumPresets(), 100);
    EXPECT_EQ (manager->getCurrentIndex(), 5);
    // The single change is the loadPreset (5) above; no refused save counted.
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (holder.snapshot(), before);

    // Names that only look odd still land inside the folder.
    for (const auto& name : { "..", "../escape", "  Padded  ", "Dots.In.Name" })
        EXPECT_TRUE (manager->saveUserPreset (name)) << name;

    for (const auto& expected : { "...kstrv", ".._escape.kstrv", "Padded.kstrv", "Dots.In.Name.kstrv" })
        EXPECT_TRUE (userFolder().getChildFile (expected).existsAsFile()) << expected;
    // A recursive search of the whole temporary home finds exactly these four, so no name wrote
    // outside the preset folder.
    EXPECT_EQ (home.folder().findChildFiles (juce::File::findFiles, true, "*.kstrv").size(), 4);
}

TEST_F (PresetFixture, SavingFailsCleanlyWhenThePresetFolderCannotBeMade)
{
    // A file where the folder should be.
    const auto company = userFolder().getParentDirectory();
    // Replacing the folder's parent with a plain file makes the preset folder impossible to
    // create.
    ASSERT_TRUE (company.deleteRecursively());
    ASSERT_TRUE (company.replaceWithText ("in the way"));

    manager->loadPreset (2);
    // The failed save must leave index 2, the list of 100 and the blocking file's text untouched,
    // with no change counted.
    EXPECT_FALSE (manager->saveUserPreset ("Mine"));
    EXPECT_EQ (manager->getCurrentIndex(), 2);
    EXPECT_EQ (manager->getNumPresets(), 100);
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (company.loadFileAsString(), "in the way");
}

TEST_F (PresetFixture, UserPresetRoundTripAndItsModifiedCheck)
{
    holder.set ("drive", 33.0f);
    holder.set ("sample_pitch", 7.0f);
    holder.set ("repeat_mode", 2.0f);
    ASSERT_TRUE (manager->saveUserPreset ("Mine"));

    manager->loadPreset (0);
    // Preset 0 sets drive to 24.08. Seeing 33 again after loading 100 proves the values came from
    // the file.
    EXPECT_FLOAT_EQ (holder.get ("drive"), 24.08f);

    manager->loadPreset (100);
    EXPECT_FLOAT_EQ (holder.get ("drive"), 33.0f);
    EXPECT_FLOAT_EQ (holder.get ("sample_pitch"), 7.0f);
    EXPECT_FLOAT_EQ (holder.get ("repeat_mode"), 2.0f);
    EXPECT_EQ (manager->getCurrentPresetName(), "Mine");
    EXPECT_FALSE (manager->isModified());

    // A user preset holds every parameter, the sample's included.
    holder.set ("sample_pitch", 6.0f);
    // A user preset stores sample parameters, so moving sample_pitch marks it modified, which a
    // factory preset ignores.
    EXPECT_TRUE (manager->isModified());
    holder.set ("sample_pitch", 7.0f);
    EXPECT_FALSE (manager->isModified());
}

TEST_F (PresetFixture, ModifiedCheckFollowsTheFileWhenItIsEditedOnDisk)
{
    holder.set ("drive", 33.0f);
    ASSERT_TRUE (manager->saveUserPreset ("Mine"));
    ASSERT_FALSE (manager->isModified());

    const auto file = userFolder().getChildFile ("Mine.kstrv");
    // Each rewrite below also moves the file's modification time later than the save left it, 5 s
    // and then 10 s on.
    const auto written = file.getLastModificationTime();
    file.replaceWithText (presetText (R"(<PARAM id="drive" value="55"/>)"));
    file.setLastModificationTime (written + juce::RelativeTime::seconds (5));

    // The comparison now uses the file's new content, drive 55, not what was saved.
    EXPECT_TRUE (manager->isModified()) << "the file now says 55";
    holder.set ("drive", 55.0f);
    EXPECT_FALSE (manager->isModified()) << "only the IDs the file names are compared";

    // A file broken on disk gives nothing to compare against.
    file.replaceWithText ("garbage");
    file.setLastModificationTime (written + juce::RelativeTime::seconds (10));
    // A file that no longer parses reads as not modified rather than as modified.
    EXPECT_FALSE (manager->isModified());
}

TEST_F (PresetFixture, DeletingTheCurrentUserPresetFallsBackToTheFirstFactoryPreset)
{
    ASSERT_TRUE (manager->saveUserPreset ("Doomed"));
    ASSERT_TRUE (manager->saveUserPreset ("Keeper"));
    manager->loadPreset (100);
    ASSERT_EQ (manager->getCurrentPresetName(), "Doomed");

    // Deleting Doomed removes its file and shifts Keeper down to index 100. The current preset
    // falls back to factory preset 0.
    EXPECT_TRUE (manager->deleteCurrentUserPreset());
    EXPECT_FALSE (userFolder().getChildFile ("Doomed.kstrv").exists());
    EXPECT_EQ (manager->getNumPresets(), 101);
    EXPECT_EQ (manager->getPresetName (100), "Keeper");
    EXPECT_EQ (manager->getCurrentIndex(), 0);
    EXPECT_EQ (manager->getCurrentPresetName(), "ROCK / BIG STAGE");

    // Factory presets and "no preset" cannot be deleted.
    EXPECT_FALSE (manager->deleteCurrentUserPreset());
    ASSERT_TRUE (manager->importPreset (userFolder().getChildFile ("Keeper.kstrv")));
    // An import leaves no current preset, index -1, so deletion is refused again and Keeper's file
    // survives.
    EXPECT_FALSE (manager->deleteCurrentUserPreset());
    EXPECT_TRUE (userFolder().getChildFile ("Keeper.kstrv").existsAsFile());
}

TEST_F (PresetFixture, UserListIsSortedAndOnlyHoldsPresetFiles)
{
    // The list holds only top-level files ending in .kstrv, sorted by name with inner dots kept.
    // notes.txt, the sub folder and nested.kstrv inside it are left out.
    writeUserFile ("beta.kstrv", presetText (R"(<PARAM id="drive" value="1"/>)"));
    writeUserFile ("Alpha.kstrv", presetText (R"(<PARAM id="drive" value="2"/>)"));
    writeUserFile ("notes.txt", "not a preset");
    writeUserFile ("v1.2.kstrv", presetText (R"(<PARAM id="drive" value="3"/>)"));
    userFolder().getChildFile ("sub").createDirectory();
    userFolder().getChildFile ("sub").getChildFile ("nested.kstrv").replaceWithText (presetText (""));

    // Files written behind the manager's back stay unlisted until rescanUserPresets runs.
    EXPECT_EQ (manager->getNumPresets(), 100) << "files appear after a rescan";
    manager->rescanUserPresets();

    ASSERT_EQ (manager->getNumPresets(), 103);
    EXPECT_EQ (manager->getPresetName (100), "Alpha");
    EXPECT_EQ (manager->getPresetName (101), "beta");
    EXPECT_EQ (manager->getPresetName (102), "v1.2");
}

TEST_F (PresetFixture, VanishedUserPresetStaysListedButLoadsNothing)
{
    holder.set ("drive", 20.0f);
    ASSERT_TRUE (manager->saveUserPreset ("Gone"));
    manager->loadPreset (7);
    const auto before = holder.snapshot();
    const auto changesBefore = changes;

    // The file vanishes while still listed. Loading 100 then keeps index 7, the values and the
    // changes count, and applyPreset reports the failure as false.
    userFolder().getChildFile ("Gone.kstrv").deleteFile();
    manager->loadPreset (100);

    EXPECT_EQ (manager->getNumPresets(), 101);
    EXPECT_EQ (manager->getCurrentIndex(), 7);
    EXPECT_EQ (holder.snapshot(), before);
    EXPECT_EQ (changes, changesBefore);
    EXPECT_FALSE (manager->applyPreset (100));
}

TEST_F (PresetFixture, ImportAppliesTheSoundButMakesItNobodysPreset)
{
    holder.set ("drive", 61.0f);
    holder.set ("tom_2_tune", 201.5f);
    const auto exported = home.folder().getChildFile ("exports").getChildFile ("shared.kstrv");
    // Export writes the live values to any path and does not add a user preset.
    ASSERT_TRUE (manager->exportPreset (exported));
    EXPECT_EQ (manager->getNumPresets(), 100) << "export does not touch the user list";

    manager->loadPreset (30);
    const auto changesBefore = changes;
    // Import applies the values but leaves no current preset and no identity attributes. It reads
    // as unmodified and counts one change.
    ASSERT_TRUE (manager->importPreset (exported));

    EXPECT_FLOAT_EQ (holder.get ("drive"), 61.0f);
    EXPECT_FLOAT_EQ (holder.get ("tom_2_tune"), 201.5f);
    EXPECT_EQ (manager->getCurrentIndex(), -1);
    EXPECT_EQ (manager->getCurrentPresetName(), "");
    EXPECT_FALSE (hasAttribute ("vmPresetFactory"));
    EXPECT_FALSE (hasAttribute ("vmPresetFile"));
    EXPECT_FALSE (manager->isModified());
    EXPECT_EQ (changes, changesBefore + 1);
    EXPECT_EQ (manager->getNumPresets(), 100) << "import does not copy into the user folder";
}

TEST_F (PresetFixture, FileValuesAreMadeLegalAndMissingOnesTakeTheirDefaults)
{
    holder.set ("wear_span", 100.0f);
    holder.set ("sample_level", -20.0f);
    // Root and PARAM tag names are matched regardless of case, and elements with any other tag are
    // skipped. Unknown IDs are ignored, and when an ID repeats the later value is used.
    const auto file = writeLooseFile ("wild.kstrv",
                                      "<?xml version=\"1.0\"?>\n<parameters vmPresetFactory=\"3\" sampleData=\"AAAA\">"
                                      "<param id=\"drive\" value=\"250\"/>"
                                      "<PARAM id=\"tom_1_tune\" value=\" -5 \"/>"
                                      "<PARAM id=\"repeat_mode\" value=\"7.4\"/>"
                                      "<PARAM id=\"eq_tilt\" value=\"-1e300\"/>"
                                      "<PARAM id=\"room_mix\" value=\"1e-7\"/>"
                                      "<PARAM id=\"flux\" value=\"10\"/><PARAM id=\"flux\" value=\"12.345\"/>"
                                      "<PARAM id=\"not_a_parameter\" value=\"3\"/>"
                                      "<Other id=\"pitch\" value=\"12\"/>"
                                      "</parameters>");

    ASSERT_TRUE (manager->importPreset (file));

    const struct
    {
        const char* id;
        float value;
    } expected[] = {
        { "drive", 100.0f }, { "tom_1_tune", 60.0f }, { "repeat_mode", 2.0f }, { "eq_tilt", -12.0f },    { "room_mix", 0.0f },
        { "flux", 12.35f },  { "pitch", 0.0f },       { "wear_span", 32.0f },  { "sample_level", 0.0f }, // not in the file: defaults
    };
    for (const auto& e : expected)
        EXPECT_NEAR (holder.get (e.id), e.value, 1.0e-4f) << e.id;

    // The tree keeps its own type, so a project saved now restores; the file's attributes are ignored.
    EXPECT_EQ (holder.tree.state.getType().toString(), "Parameters");
    EXPECT_FALSE (hasAttribute ("vmPresetFactory"));
    EXPECT_FALSE (hasAttribute ("sampleData"));
    const auto saved = holder.tree.copyState();
    // The state still holds one child per parameter, with drive at its clamped 100.
    EXPECT_EQ (saved.getNumChildren(), 83);
    EXPECT_NEAR ((float) saved.getChildWithProperty ("id", "drive").getProperty ("value"), 100.0f, 1.0e-4f);
}

TEST_F (PresetFixture, LoadingAPresetKeepsTheInstancesOwnAttributes)
{
    // The file is saved before these properties are set. Loading it must leave the live sampleData
    // and phraseLocks as they are.
    ASSERT_TRUE (manager->saveUserPreset ("Mine"));
    holder.tree.state.setProperty ("sampleData", "UklGRg==", nullptr);
    holder.tree.state.setProperty ("phraseLocks", "3:77", nullptr);

    manager->loadPreset (100);

    EXPECT_EQ (attribute ("sampleData"), "UklGRg==");
    EXPECT_EQ (attribute ("phraseLocks"), "3:77");
    EXPECT_EQ (manager->getCurrentIndex(), 100);
}

namespace
{
// Pairs a label for the trace with a writer that puts the broken content into the given file.
struct BrokenFile
{
    const char* what;
    std::function<void (const juce::File&)> write;
};

std::function<void (const juce::File&)> text (juce::String content)
{
    return [content] (const juce::File& f) { f.replaceWithText (content); };
}

std::function<void (const juce::File&)> bytes (std::vector<unsigned char> content)
{
    // Writes the bytes exactly as listed, for cases whose content is not valid text.
    return [content] (const juce::File& f) { f.replaceWithData (content.data(), content.size()); };
}

const std::vector<BrokenFile>& brokenFiles()
{
    // Built once on first call and kept for the rest of the run. A file is rejected as a whole:
    // "value not a number" holds a valid flux beside the bad drive and still loads nothing.
    static const std::vector<BrokenFile> cases {
        { "empty", text ("") },
        { "not XML", text ("drive = 50") },
        { "truncated", text ("<?xml version=\"1.0\"?>\n<Parameters><PARAM id=\"drive\" value=\"5") },
        { "another root", text (R"(<Patch><PARAM id="drive" value="50"/></Patch>)") },
        { "no PARAM", text ("<Parameters phraseLocks=\"1:2\"/>") },
        { "only unknown IDs", text (R"(<Parameters><PARAM id="volume" value="50"/></Parameters>)") },
        { "value not a number", text (R"(<Parameters><PARAM id="drive" value="loud"/><PARAM id="flux" value="1"/></Parameters>)") },
        { "value partly a number", text (R"(<Parameters><PARAM id="drive" value="12dB"/></Parameters>)") },
        { "value missing", text (R"(<Parameters><PARAM id="drive"/></Parameters>)") },
        { "value infinite", text (R"(<Parameters><PARAM id="drive" value="inf"/></Parameters>)") },
        { "value NaN", text (R"(<Parameters><PARAM id="drive" value="nan"/></Parameters>)") },
        { "value overflowing", text (R"(<Parameters><PARAM id="drive" value="1e999"/></Parameters>)") },
        { "ID missing", text (R"(<Parameters><PARAM value="3"/></Parameters>)") },
        { "recursive entity", text ("<?xml version=\"1.0\"?>\n<!DOCTYPE Parameters [<!ENTITY a \"x&a;\">]>\n"
                                    "<Parameters><PARAM id=\"drive\" value=\"&a;\"/></Parameters>") },
        { "nested without end", text ("<Parameters>" + juce::String::repeatedString ("<a>", 300000)) },
        { "larger than any preset",
          text (presetText (R"(<PARAM id="drive" value="50"/>)" + juce::String::repeatedString ("<!-- padding -->", 80000))) },
        { "not UTF-8", bytes ({ '<', 'P', 'a', 'r', 'a', 'm', 'e', 't', 'e', 'r', 's', 0xff, 0xfe, '/', '>' }) },
        { "binary with NUL", bytes ({ '<', 'P', 'a', 'r', 'a', 'm', 'e', 't', 'e', 'r', 's', '/', '>', 0, 1, 2 }) },
    };
    return cases;
}
} // namespace

TEST_F (PresetFixture, BrokenFilesLoadNothingAndLeaveTheInstanceAsItWas)
{
    // Preset 42 is loaded and then flux is moved, so the instance starts modified. Every broken
    // file must leave that state, index 42 and the changes count exactly as they were.
    holder.set ("drive", 71.0f);
    holder.set ("sample_level", -3.0f);
    manager->loadPreset (42);
    holder.set ("flux", 99.0f);
    const auto before = holder.snapshot();
    const auto changesBefore = changes;

    for (const auto& broken : brokenFiles())
    {
        SCOPED_TRACE (broken.what);
        const auto file = home.folder().getChildFile ("broken.kstrv");
        // Every case overwrites the same broken.kstrv in turn.
        broken.write (file);

        EXPECT_FALSE (manager->importPreset (file));
        EXPECT_EQ (holder.snapshot(), before);
        EXPECT_EQ (manager->getCurrentIndex(), 42);
        EXPECT_EQ (changes, changesBefore);
    }

    // Paths that are no file at all.
    EXPECT_FALSE (manager->importPreset ({}));
    EXPECT_FALSE (manager->importPreset (home.folder()));
    EXPECT_FALSE (manager->importPreset (home.folder().getChildFile ("missing.kstrv")));
    EXPECT_EQ (holder.snapshot(), before);
    EXPECT_EQ (changes, changesBefore);
}

TEST_F (PresetFixture, BrokenUserPresetInTheListLoadsNothing)
{
    // The rescan lists a file whose value is not a number, but loading it keeps index 9 and every
    // value.
    writeUserFile ("Broken.kstrv", R"(<Parameters><PARAM id="drive" value="x"/></Parameters>)");
    manager->rescanUserPresets();
    ASSERT_EQ (manager->getPresetName (100), "Broken");

    manager->loadPreset (9);
    const auto before = holder.snapshot();
    manager->loadPreset (100);
    EXPECT_EQ (manager->getCurrentIndex(), 9);
    EXPECT_EQ (holder.snapshot(), before);
}

TEST_F (PresetFixture, ExportFailsCleanlyWhereNoFileCanBeWritten)
{
    const auto blocker = home.folder().getChildFile ("blocker");
    blocker.replaceWithText ("a file, not a folder");

    // Export refuses a path under a plain file, a directory and an empty File. The blocker keeps
    // its text, and no .tmp file is left anywhere under home.
    EXPECT_FALSE (manager->exportPreset (blocker.getChildFile ("out.kstrv")));
    EXPECT_FALSE (manager->exportPreset (home.folder()));
    EXPECT_FALSE (manager->exportPreset ({}));
    EXPECT_EQ (blocker.loadFileAsString(), "a file, not a folder");
    EXPECT_EQ (home.folder().findChildFiles (juce::File::findFiles, true, "*.tmp").size(), 0);
}

namespace
{
// A second instance, as a host builds it when it reopens a project.
struct ReopenedInstance
{
    // Rebuilds the saved state through XML into a fresh tree, then restores the preset identity
    // from it. This must come after replaceState because restorePresetIdentityFrom reads
    // holder.tree.state.
    explicit ReopenedInstance (const juce::ValueTree& savedState)
    {
        holder.tree.replaceState (juce::ValueTree::fromXml (*savedState.createXml()));
        manager.restorePresetIdentityFrom (holder.tree.state);
    }

    TreeHolder holder;
    // Declared after holder, so holder is already constructed when the manager is built from it.
    kv::KvPresetManager manager { holder, holder.tree };
};
} // namespace

TEST_F (PresetFixture, ProjectReopensWithItsPresetWhileTheFileExists)
{
    ASSERT_TRUE (manager->saveUserPreset ("Song"));
    auto saved = holder.tree.copyState();
    // The identity goes into the copy, here the full path of Song.kstrv.
    manager->addPresetIdentityTo (saved);
    EXPECT_EQ (saved.getProperty ("vmPresetFile").toString(), userFolder().getChildFile ("Song.kstrv").getFullPathName());

    {
        ReopenedInstance reopened (saved);
        EXPECT_EQ (reopened.manager.getCurrentIndex(), 100);
        EXPECT_EQ (reopened.manager.getCurrentPresetName(), "Song");
        EXPECT_FALSE (reopened.manager.isModified());
    }

    userFolder().getChildFile ("Song.kstrv").deleteFile();
    {
        ReopenedInstance reopened (saved);
        // Once the file is gone, the reopened instance names no preset and does not read as
        // modified.
        EXPECT_EQ (reopened.manager.getCurrentIndex(), -1);
        EXPECT_EQ (reopened.manager.getCurrentPresetName(), "");
        EXPECT_FALSE (reopened.manager.isModified());
    }

    manager->loadPreset (57);
    saved = holder.tree.copyState();
    manager->addPresetIdentityTo (saved);
    ReopenedInstance reopened (saved);
    // A factory identity is restored by its index alone.
    EXPECT_EQ (reopened.manager.getCurrentIndex(), 57);
    EXPECT_FALSE (reopened.manager.isModified());
}

TEST_F (PresetFixture, RestoredIdentityThatIsNotAnIndexNamesNoPreset)
{
    const struct
    {
        const char* factory;
        const char* file;
        int expected;
    } cases[] = {
        { "12", nullptr, 12 }, { " 7 ", nullptr, 7 }, { "150", nullptr, -1 }, { "abc", nullptr, -1 },
        { "1x", nullptr, -1 }, { "-3", nullptr, -1 }, { "", nullptr, -1 },    { nullptr, "relative/path.kstrv", -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.factory != nullptr ? c.factory : c.file);
        juce::ValueTree state ("Parameters");
        if (c.factory != nullptr)
            state.setProperty ("vmPresetFactory", c.factory, nullptr);
        if (c.file != nullptr)
            state.setProperty ("vmPresetFile", c.file, nullptr);

        ReopenedInstance reopened (state);
        EXPECT_EQ (reopened.manager.getCurrentIndex(), c.expected);
        if (c.expected < 0)
        {
            EXPECT_FALSE (reopened.manager.isModified());
        }
    }
}

TEST_F (PresetFixture, SavedStateNamesOnePresetAtMost)
{
    // The live state is given both identities to see which one the saved copy keeps.
    holder.tree.state.setProperty ("vmPresetFactory", 3, nullptr);
    holder.tree.state.setProperty ("vmPresetFile", "/tmp/x.kstrv", nullptr);

    auto saved = holder.tree.copyState();
    // The identity is taken from the live state, not from the tree passed in. With both set, only
    // the factory index is written.
    manager->addPresetIdentityTo (saved);
    EXPECT_EQ (saved.getProperty ("vmPresetFactory").toString(), "3");
    EXPECT_FALSE (saved.hasProperty ("vmPresetFile"));

    holder.tree.state.removeProperty ("vmPresetFactory", nullptr);
    holder.tree.state.removeProperty ("vmPresetFile", nullptr);
    saved = holder.tree.copyState();
    // The target gets its own identity while the live state has none; addPresetIdentityTo must
    // remove it.
    saved.setProperty ("vmPresetFactory", 9, nullptr);
    manager->addPresetIdentityTo (saved);
    EXPECT_FALSE (saved.hasProperty ("vmPresetFactory")) << "the live state decides";
}
