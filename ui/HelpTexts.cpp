/*
 * Holds the editor's help texts in one compile-time table of name and text pairs, and serves them
 * two ways. helpTextRows hands out the whole table in order, and lookUpHelpText finds one text by
 * component name. Names and texts are string_views into string literals, so the table needs no
 * construction at startup. Its array size is deduced from the rows, so adding a row changes no
 * count. Conversion to juce::String happens only on lookup, and because lookup stops at the first
 * match, a repeated name would leave its later row unreachable.
 */
#include "ui/HelpTexts.h"

#include <array>

namespace kv
{
namespace
{
// The help texts, keyed by component name. A tom's rows come as name, LED, tune, decay, level,
// pan and solo, for tom 3 (top row), tom 2 and tom 1; the flux bars follow the order of the
// bars on screen. The font cutter (tools/fonts/cut-fonts.sh) reads this file for the kanji to
// keep: after adding a text, run it again.
constexpr std::array helpTexts {
    HelpTextRow { "presetBar", "プリセットの読み込みと保存。サンプルはプリセットに入りません。" },
    HelpTextRow { "tomsHdrTune", "各タムの音程。60〜400 Hz。" },
    HelpTextRow { "tomsHdrDecay", "各タムの余韻の長さ。60〜1500 ms。" },
    HelpTextRow { "tomsHdrLevel", "各タムの音量。-60〜+6 dB。" },
    HelpTextRow { "tomsHdrPan", "各タムの左右の位置。中央が C です。" },
    HelpTextRow { "tom3Name", "HIGH タム。E1 で鳴ります。" },
    HelpTextRow { "tom3Led", "HIGH タムが鳴ると光ります。フィルからの発音でも光ります。" },
    HelpTextRow { "tom3Tune", "HIGH タムの音程。他の 2 本はそれぞれの音程のままです。" },
    HelpTextRow { "tom3Decay", "HIGH タムの余韻の長さ。60〜1500 ms。" },
    HelpTextRow { "tom3Level", "HIGH タムの音量。-60〜+6 dB。" },
    HelpTextRow { "tom3Pan", "HIGH タムの左右の位置。L 100〜R 100。" },
    HelpTextRow { "tom3Solo", "HIGH タムだけを聴きます。音量の設定は変わりません。" },
    HelpTextRow { "tom2Name", "MID タム。D1 で鳴ります。" },
    HelpTextRow { "tom2Led", "MID タムが鳴ると光ります。フィルからの発音でも光ります。" },
    HelpTextRow { "tom2Tune", "MID タムの音程。他の 2 本はそれぞれの音程のままです。" },
    HelpTextRow { "tom2Decay", "MID タムの余韻の長さ。60〜1500 ms。" },
    HelpTextRow { "tom2Level", "MID タムの音量。-60〜+6 dB。" },
    HelpTextRow { "tom2Pan", "MID タムの左右の位置。L 100〜R 100。" },
    HelpTextRow { "tom2Solo", "MID タムだけを聴きます。音量の設定は変わりません。" },
    HelpTextRow { "tom1Name", "LOW タム。C1 で鳴ります。" },
    HelpTextRow { "tom1Led", "LOW タムが鳴ると光ります。フィルからの発音でも光ります。" },
    HelpTextRow { "tom1Tune", "LOW タムの音程。他の 2 本はそれぞれの音程のままです。" },
    HelpTextRow { "tom1Decay", "LOW タムの余韻の長さ。60〜1500 ms。" },
    HelpTextRow { "tom1Level", "LOW タムの音量。-60〜+6 dB。" },
    HelpTextRow { "tom1Pan", "LOW タムの左右の位置。L 100〜R 100。" },
    HelpTextRow { "tom1Solo", "LOW タムだけを聴きます。音量の設定は変わりません。" },
    HelpTextRow { "bodyHdr", "BODY：胴と打面の鳴り。3 本で共通の設定です。" },
    HelpTextRow { "bodySolo", "BODY だけを聴きます。" },
    HelpTextRow { "skinHdr", "SKIN：スティックが打面を擦る音。" },
    HelpTextRow { "skinSolo", "SKIN だけを聴きます。" },
    HelpTextRow { "stickHdr", "STICK：スティックそのものの短いアタック音。" },
    HelpTextRow { "stickSolo", "STICK だけを聴きます。" },
    HelpTextRow { "bodyDetune", "表皮と裏皮の音程差。半音単位。" },
    HelpTextRow { "bodyShape", "サイン波から三角波へ。上げるほど硬く明るくなります。" },
    HelpTextRow { "bodyPitchEnv", "打った瞬間の音程の高さ。0〜36 半音上から下がります。" },
    HelpTextRow { "bodyPitchTime", "その音程の下がり方の速さ。タムらしさを決めます。" },
    HelpTextRow { "bodyAttack", "胴の鳴りの立ち上がり時間。0〜20 ms。" },
    HelpTextRow { "bodyLevel", "胴の鳴りの音量。-60〜+6 dB。" },
    HelpTextRow { "skinTone", "打面の擦れ音の明るさ。ノブ 1 本で全体が動きます。" },
    HelpTextRow { "skinAttack", "擦れ音の立ち上がり時間。0〜30 ms。" },
    HelpTextRow { "skinDecay", "擦れ音の余韻の長さ。30〜1200 ms。" },
    HelpTextRow { "skinLevel", "擦れ音の音量。-60〜+6 dB。" },
    HelpTextRow { "stickSnap", "アタック音の硬さ。上げるほど鋭く明るくなります。" },
    HelpTextRow { "stickDecay", "アタック音の長さ。0.5〜20 ms。" },
    HelpTextRow { "stickLevel", "アタック音の音量。-60〜+6 dB。" },
    HelpTextRow { "fxPitch", "3 本まとめて音程を動かします。-24〜+24 半音。" },
    HelpTextRow { "fxDrive", "歪み。倍音が増えてアタックが前に出ます。" },
    HelpTextRow { "fxTransAttack", "アタックを強めたり弱めたりします。-100〜+100%。" },
    HelpTextRow { "fxTransSustain", "余韻を伸ばしたり詰めたりします。-100〜+100%。" },
    HelpTextRow { "fxEqTilt", "高域と低域の釣り合いを傾けます。-12〜+12 dB。" },
    HelpTextRow { "fxPresFreq", "プレゼンスで持ち上げる周波数。1500〜8000 Hz。" },
    HelpTextRow { "fxPresGain", "プレゼンスの上げ下げ。-12〜+12 dB。" },
    HelpTextRow { "fxRoomSize", "部屋の広さ。上げるほど響きが長くなります。" },
    HelpTextRow { "fxPredelay", "響きが始まるまでの時間。0〜80 ms。" },
    HelpTextRow { "fxRoomMix", "部屋の響きの量。少し入れるとドラムらしくなります。" },
    HelpTextRow { "fxVelCurve", "ベロシティの効き方。上げるほど弱い打でも大きく鳴ります。" },
    HelpTextRow { "fxVelTone", "強く打つほど明るくする量。0〜100%。" },
    HelpTextRow { "fxVelSkin", "強く打つほど擦れ音を増やす量。0〜100%。" },
    HelpTextRow { "fxOut", "全体の出力音量。-24〜+12 dB。" },
    HelpTextRow { "sampleWave", "wav / aiff / flac / mp3 をここにドロップ。3 秒まで使います。" },
    HelpTextRow { "sampleStart", "サンプルの再生開始位置。0〜500 ms。" },
    HelpTextRow { "samplePitch", "サンプルの音程。-24〜+24 半音。" },
    HelpTextRow { "sampleTone", "サンプルの明るさ。中央が素通しです。" },
    HelpTextRow { "sampleAttack", "サンプルの立ち上がり時間。0〜30 ms。" },
    HelpTextRow { "sampleDecay", "サンプルの余韻の長さ。10〜3000 ms。" },
    HelpTextRow { "sampleLevel", "サンプルの音量。-60〜+6 dB。" },
    HelpTextRow { "sampleReverse", "サンプルを逆向きに再生します。" },
    HelpTextRow { "sampleAutotune", "読み込み時に音程を推定し、タム 3 本をそれに合わせます。" },
    HelpTextRow { "sampleEmbed", "サンプルをセッションに埋め込みます。切るとパスだけを覚えます。" },
    HelpTextRow { "sampleFollowTune", "各タムの音程にサンプルを合わせます。1 つで 3 本ぶん使えます。" },
    HelpTextRow { "sampleClear", "サンプルを外します。合成の 3 層はそのまま鳴ります。" },
    HelpTextRow { "sampleSolo", "サンプルだけを聴きます。" },
    HelpTextRow { "sympathyAmount", "他の 2 本がつられて鳴る量。0〜100%。" },
    HelpTextRow { "sympathyThresh", "これより弱い打では他の 2 本は鳴りません。性格を決める設定です。" },
    HelpTextRow { "sympathyTone", "つられて鳴る響きの明るさ。" },
    HelpTextRow { "sympathyDecay", "つられて鳴る響きの長さ。0〜1500 ms。" },
    HelpTextRow { "sympathyMeter", "いま他の 2 本がどれだけ揺さぶられているか。" },
    HelpTextRow { "fluxMacro", "8 つのばらつきをまとめて動かします。各軸の値は書き換えません。" },
    HelpTextRow { "repeatMode", "LOCKED は毎回同じ、EVOLVE は小節ごとに変化、FREE は繰り返しません。" },
    HelpTextRow { "timingMode", "STUDIO は前後にずれます。LIVE は遅れを増やしません。" },
    HelpTextRow { "seedField", "ばらつきの種。0〜9999 の同じ数字なら同じ揺れ方になります。" },
    HelpTextRow { "seedDice", "ばらつきの種を新しく選び直します。" },
    HelpTextRow { "fluxReset", "全部の軸を FLUX ノブの管理に戻します。" },
    HelpTextRow { "fluxScope", "8 つのばらつきの軸。薄いバーは FLUX ノブに従っている軸です。" },
    HelpTextRow { "fluxBar0", "1 打ごとの音程のばらつき。" },
    HelpTextRow { "fluxBar1", "1 打ごとの余韻の長さのばらつき。" },
    HelpTextRow { "fluxBar2", "1 打ごとの明るさのばらつき。" },
    HelpTextRow { "fluxBar3", "1 打ごとの音量のばらつき。" },
    HelpTextRow { "fluxBar4", "1 打ごとのアタックのばらつき。" },
    HelpTextRow { "fluxBar5", "1 打ごとの左右の位置のばらつき。" },
    HelpTextRow { "fluxBar6", "1 打ごとのタイミングのばらつき。" },
    HelpTextRow { "fluxBar7", "1 打ごとの擦れ音のばらつき。" },
    HelpTextRow { "wearAmount", "曲が進むにつれて音がくたびれていく度合い。0〜100%。" },
    HelpTextRow { "wearSpan", "くたびれきるまでの長さ。4〜128 小節。" },
    HelpTextRow { "wearReset", "再生を止めたときにくたびれ具合を戻します。" },
    HelpTextRow { "phraseEnable", "フィルの鍵盤を使います。切るとフィルは始まりません。" },
    HelpTextRow { "phraseQuantize", "フィルの始まりを揃える単位。OFF、1/16、1/8、BAR。" },
    HelpTextRow { "phraseLoop", "鍵盤を押している間、フィルを繰り返します。" },
    HelpTextRow { "phraseZone", "フィルの 12 鍵を置く場所。C0〜C5。" },
    HelpTextRow { "phraseSwing", "16 分の裏を後ろにずらします。16 分のフィルだけに効きます。" },
    HelpTextRow { "phraseDynamics", "フィルの強弱の幅。中央は書かれたとおりに鳴らします。" },
    HelpTextRow { "phraseName", "いま鳴っているフィルの名前。DAW へドラッグすると MIDI で書き出せます。" },
    HelpTextRow { "phraseRandom", "ロックしていない全スロットのフィルを作り直します。" },
    HelpTextRow { "phraseLock", "いま鳴らしたフィルを残します。RANDOM はロック中を触りません。" },
};
} // namespace

std::span<const HelpTextRow> helpTextRows()
{
    // A view over the static table, so callers read the rows in place and the span stays valid for
    // the program's life.
    return helpTexts;
}

// A linear scan over every row, converting each row name to a juce::String before the comparison.
juce::String lookUpHelpText (const juce::String& componentName)
{
    // The explicit length is passed because a string_view need not end in a null character. The
    // comparison is exact and case-sensitive, so "fxdrive" does not find "fxDrive".
    for (const auto& row : helpTexts)
        if (componentName == juce::String::fromUTF8 (row.name.data(), (int) row.name.size()))
            return juce::String::fromUTF8 (row.text.data(), (int) row.text.size());

    // Also the result for an empty name, since no row has an empty name.
    return {};
}
} // namespace kv
