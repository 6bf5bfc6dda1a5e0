// htmlhead.txt: the head of every result page, UTF-16LE behind its byte-order mark.
#include "dictionary/bytes.h"

namespace zuvdata::dictionary {

// Only the byte-order mark FF FE and the units are written, with no terminator, so the page text
// can follow directly.
Bytes writePageHead(std::u16string_view head)
{
    Bytes out{0xFF, 0xFE};
    detail::putUnits(out, head);
    return out;
}

std::u16string samplePageHead()
{
    return uR"(<html>
<head>
<title>Zuvan码</title>
<style type="text/css">
/* Latin text first from DejaVu: the CJK font draws the third-tone vowels of pinyin blank. */
body { margin: 10px 16px; background: #ffffff; color: #202020; font-family: "DejaVu Sans", "WenQuanYi Micro Hei", sans-serif; font-size: 14px; line-height: 1.7; }
.styCHAR { font-size: 48px; color: #1c3f94; }
.styBHS, .styBS, .styJG { font-size: 15px; color: #404040; }
.styZUV { font-size: 15px; color: #b0301a; font-family: "WenQuanYi Micro Hei Mono", monospace; }
.styTYPE1, .styTYPE2, .styTYPE3, .styTYPE4, .styTYPE5, .styTYPE6, .styTYPE7 { padding: 1px 10px; color: #ffffff; font-size: 14px; border-radius: 3px; }
.styTYPE1 { background: #2f6fb3; }
.styTYPE2 { background: #3a8f4b; }
.styTYPE3 { background: #c0662a; }
.styTYPE4 { background: #7a4fa3; }
.styTYPE5 { background: #a63d5a; }
.styTYPE6 { background: #5a6f2a; }
.styTYPE7 { background: #6b6b6b; }
.styPY { font-size: 16px; color: #0b6b3a; }
.styPY img { cursor: pointer; vertical-align: middle; }
.styCIPY { font-size: 15px; }
.styCIPY a { color: #1c3f94; text-decoration: none; }
.styCIPY a:hover { text-decoration: underline; }
</style>
<script type="text/javascript">
function play(s) {
  var player = new ActiveXObject("Pronounce.Play");
  player.PronouncePinYin(s);
}
</script>
</head>
<body>
)";
}

}  // namespace zuvdata::dictionary
