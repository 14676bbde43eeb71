#include "common/UntrustedXml.h"
#include "common/XmlTreeBuilder.h"

#include "support/HostileXml.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
using kv::test::hostileXmlForms;
using kv::test::repeated;

std::unique_ptr<juce::XmlElement> parseUntrusted (const std::string& bytes)
{
    return kv::parseUntrustedXml (bytes);
}

// What the framework's own parser makes of a UTF-8 document (its byte-order mark removed, as the
// framework's file reading does).
std::unique_ptr<juce::XmlElement> parseWithFramework (std::string_view bytes)
{
    if (bytes.starts_with ("\xEF\xBB\xBF"))
        bytes.remove_prefix (3);
    return juce::XmlDocument::parse (juce::String::fromUTF8 (bytes.data(), (int) bytes.size()));
}

juce::String describe (const juce::XmlElement* xml)
{
    return xml == nullptr ? juce::String ("(nothing)") : xml->toString (juce::XmlElement::TextFormat().singleLine());
}

// " a0=\"\" a1=\"\"" and so on.
std::string manyAttributes (int count)
{
    std::string attributes;
    for (int i = 0; i < count; ++i)
        attributes.append (" a").append (std::to_string (i)).append ("=\"\"");
    return attributes;
}

std::string nested (int levels)
{
    return repeated ("<a>", levels) + repeated ("</a>", levels);
}
} // namespace

// For a well-formed document the tree is the one the framework's parser builds, down to text
// elements and the order of attributes: everything that reads a state or a preset sees no change.
TEST (UntrustedXml, WellFormedDocumentsGiveTheFrameworksOwnTree)
{
    const std::string documents[] = {
        R"(<?xml version="1.0" encoding="UTF-8"?><Parameters/>)",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Parameters phraseLocks=\"0:1\">\r\n  <PARAM id=\"drive\" "
        "value=\"50.0\"/>\r\n  <PARAM id=\"flux\" value=\"-3\"/>\r\n</Parameters>\r\n",
        "<!-- before --><?pi data?><Parameters><!-- inside --><PARAM id='x' value='1'/><?pi?></Parameters><!-- after -->",
        R"(<P a="&amp;&lt;&gt;&quot;&apos;" b="&#x41;&#66;&#x1F941;" c='say "hi"' d="it's" e=""/>)",
        "<P name=\"Gr\xC3\xBC\xC3\x9F\x65 &#xE9;\" path=\"/home/me/T\xC3\xB6ne/kick.wav\"/>",
        R"(<P text="one&#10;two&#13;three&#9;four"/>)",
        "<P  a = \"1\"\n\tb\n=\n'2' />",
        "<x:y _a-b.c=\"1\" B.2-=\"2\"><z.1/></x:y>",
        "<a>hello &amp; w&#x6F;rld</a>",
        "<a>  lead <b/> tail  </a>",
        "<a>x<!-- c -->y</a>",
        "<a>  <!-- c -->x</a>",
        "<a>\n  <!-- c -->\n  <b/>\n</a>",
        "<a>line\r\nend\rx</a>",
        "<a>&#32;&#10;<b/></a>",
        "<a><![CDATA[<not> & markup]]></a>",
        "<a>y <![CDATA[x]]> z</a>",
        "<a><![CDATA[]]><b/><![CDATA[ ]]></a>",
        "<a>x<?pi?></a>",
        "\xEF\xBB\xBF<?xml version=\"1.0\"?><a/>",
        "\n  <?xml version=\"1.0\"?>\n<a/>",
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a b=\"\xE2\x82\xAC\"/>",
        "<a>" + nested (kv::maxUntrustedXmlDepth - 1) + "</a>",
        "<a" + manyAttributes (kv::maxUntrustedXmlAttributes) + "/>",
    };

    for (const auto& document : documents)
    {
        SCOPED_TRACE (document);
        const auto expected = parseWithFramework (document);
        ASSERT_NE (expected, nullptr);

        const auto actual = parseUntrusted (document);
        ASSERT_NE (actual, nullptr);
        EXPECT_TRUE (actual->isEquivalentTo (expected.get(), false)) << describe (actual.get()) << "\n" << describe (expected.get());
    }
}

// Where XML itself differs from the framework's parser: tabs and line breaks written literally in
// an attribute value read as spaces, and line ends in CDATA as line feeds. The instrument writes
// them as character references, which keep them (see above), and writes no CDATA, so only a file
// edited by hand can tell; the numbers and IDs read from attributes are trimmed, so they read the
// same either way.
TEST (UntrustedXml, LineBreaksReadAsXmlSays)
{
    const auto param = parseUntrusted ("<PARAM id=\"\tdrive\" value=\"\r\n50\n\"/>");
    ASSERT_NE (param, nullptr);
    EXPECT_EQ (param->getStringAttribute ("id"), " drive");
    EXPECT_EQ (param->getStringAttribute ("value"), " 50 ");

    const auto cdata = parseUntrusted ("<a><![CDATA[x\r\ny\rz]]></a>");
    ASSERT_NE (cdata, nullptr);
    EXPECT_EQ (cdata->getAllSubText(), "x\ny\nz");
}

// Text followed by a processing instruction: the framework's parser loops forever on it.
TEST (UntrustedXml, TextAfterAProcessingInstructionIsRead)
{
    const auto xml = parseUntrusted ("<Parameters>x<?pi?>y<PARAM id=\"drive\" value=\"1\"/></Parameters>");
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumChildElements(), 3);
    EXPECT_EQ (xml->getChildElement (0)->getText(), "x");
    EXPECT_EQ (xml->getChildElement (1)->getText(), "y");
    EXPECT_EQ (xml->getChildElement (2)->getStringAttribute ("id"), "drive");
}

TEST (UntrustedXml, RefusesWhatIsNotAPlainWellFormedDocument)
{
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        { "empty", "" },
        { "white space only", " \r\n\t " },
        { "not XML", "drive = 50" },
        { "a document type", "<!DOCTYPE Parameters><Parameters/>" },
        { "recursive entities", R"(<?xml version="1.0"?><!DOCTYPE p [<!ENTITY a "&a;&a;">]><Parameters phraseLocks="&a;"/>)" },
        { "expanding entities", R"(<!DOCTYPE p [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]><p v="&b;"/>)" },
        { "an external entity", R"(<!DOCTYPE p [<!ENTITY x SYSTEM "file:///etc/passwd">]><p>&x;</p>)" },
        { "an undeclared entity", R"(<p a="&nbsp;"/>)" },
        { "an entity in the wrong case", R"(<p a="&AMP;"/>)" },
        { "a reference to a character XML forbids", R"(<p a="&#1;"/>)" },
        { "not UTF-8", "<p a=\"\xFF\xFE\"/>" },
        { "Latin-1 as declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p a=\"\xE9\"/>" },
        { "UTF-16", std::string ("\xFF\xFE<\0p\0/\0>\0", 10) },
        { "a NUL byte", std::string ("<p/>\0", 5) },
        { "two roots", "<a/><b/>" },
        { "text after the root", "<a/>junk" },
        { "a root never closed", "<Parameters><PARAM id=\"drive\" value=\"1\"/>" },
        { "crossed tags", "<a><b></a></b>" },
        { "an unquoted attribute", "<a b=1/>" },
        { "a duplicated attribute", "<a b=\"1\" b=\"2\"/>" },
        { "a name starting with a digit", "<1a/>" },
        { "a less-than sign in an attribute", "<a b=\"<\"/>" },
        { "one level too deep", nested (kv::maxUntrustedXmlDepth + 1) },
        { "too many elements", "<a>" + repeated ("<b/>", kv::maxUntrustedXmlNodes) + "</a>" },
        { "too many attributes on one element", "<a" + manyAttributes (kv::maxUntrustedXmlAttributes + 1) + "/>" },
        { "too many attributes", "<a>"
                                     + repeated ("<b" + manyAttributes (kv::maxUntrustedXmlAttributes) + "/>",
                                                 kv::maxUntrustedXmlNodes / kv::maxUntrustedXmlAttributes)
                                     + "</a>" },
        { "larger than any document of ours", "<a b=\"" + std::string (kv::maxUntrustedXmlBytes, 'x') + "\"/>" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseUntrusted (c.bytes), nullptr) << c.what;
}

TEST (UntrustedXml, HostileNestingIsRefusedQuickly)
{
    for (const auto& form : hostileXmlForms())
    {
        SCOPED_TRACE (form.what);
        ASSERT_FALSE (form.text.empty());

        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ (parseUntrusted (form.text), nullptr);
        EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (1));
    }
}

// The framework asserts on names it does not take for XML names; they must be refused before an
// element or attribute is made of them (in a Debug build an assertion fails the test).
TEST (UntrustedXml, NamesTheFrameworkRefusesNeverReachIt)
{
    for (const std::string_view name : { "", "1a", "-a", ".a", "a b", "a>",
                                         "\xC2\xB7"
                                         "a" })
    {
        SCOPED_TRACE (std::string (name));

        kv::XmlTreeBuilder element ({ 4, 100, 10 });
        EXPECT_FALSE (element.startElement (name));
        EXPECT_FALSE (element.endElement());
        EXPECT_EQ (element.takeRoot(), nullptr);

        kv::XmlTreeBuilder attribute ({ 4, 100, 10 });
        ASSERT_TRUE (attribute.startElement ("a"));
        EXPECT_FALSE (attribute.addAttribute (name, "1"));
        EXPECT_FALSE (attribute.endElement());
        EXPECT_EQ (attribute.takeRoot(), nullptr);
    }
}
