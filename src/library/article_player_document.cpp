/*
 * Builds the page that plays a media file, as one string with its style, markup and script. The
 * script blocks are joined into a single script element, so the later ones use the variables and
 * functions of the first, and the closing block runs last. The page speaks to its host in two
 * ways: the document title tells that the video is ready or has failed, and named calls through
 * window.veltramHost carry full-screen wishes, time and viewing milestones. In return the host
 * calls articleFullscreenChanged and articleSeek.
 */
#include "library/article_player_document.h"

#include "engine/runtime/text_checks.h"
#include "library/article_playback.h"

namespace veltram {
namespace {

// The page is also well-formed XML, so that it reads back with any parser; the scripts stand in
// commented CDATA sections, which browsers read as plain script.

constexpr const char* style = R"(
html,body{margin:0;height:100%;background:#000;overflow:hidden}
#player{position:fixed;inset:0;background:#000}
#movie{width:100%;height:100%;object-fit:contain;background:#000}
#hud{position:absolute;left:0;right:0;bottom:0;padding:8px 12px 10px;
  background:linear-gradient(to bottom,rgba(0,0,0,0),rgba(0,0,0,.88));
  transition:opacity .2s;opacity:1;color:#fff;font:14px system-ui,sans-serif}
#player.idle #hud:not(:focus-within){opacity:0;pointer-events:none}
.row{display:flex;align-items:center;gap:8px}
button,select{height:40px;min-width:40px;background:transparent;color:#fff;border:0;font:inherit}
select{background:#000}
#clock{font-variant-numeric:tabular-nums;flex:1}
#seek{width:100%;accent-color:#ff994e;margin:6px 0 0}
)";

// Looks up its elements at once, so it has to stand after them in the body. The bridge is looked
// up at each call because it may appear later than the page. Until known() holds, when the
// duration is a finite positive number, the clock and the slider stay as they are. Times have no
// hours: 125.7 gives 2:05 and 3725 gives 62:05. The expand button does not switch anything itself;
// it asks the host, and expanded changes when the host calls articleFullscreenChanged.
constexpr const char* controls = R"(
var movie=document.getElementById('movie'),player=document.getElementById('player'),
  toggle=document.getElementById('toggle'),clock=document.getElementById('clock'),
  rate=document.getElementById('rate'),sound=document.getElementById('sound'),
  expand=document.getElementById('expand'),seek=document.getElementById('seek');
var expanded=false,idleTimer=null;
function bridge(){return window.veltramHost&&typeof window.veltramHost.callHandler==='function'?window.veltramHost:null;}
function call(name){var host=bridge();if(!host)return;try{host.callHandler.apply(host,arguments);}catch(e){}}
function known(){return isFinite(movie.duration)&&movie.duration>0;}
function timeText(t){t=Math.floor(t);var s=t%60;return Math.floor(t/60)+':'+(s<10?'0':'')+s;}
function label(button,symbol,text){button.textContent=symbol;button.title=text;button.setAttribute('aria-label',text);}
function reveal(){player.classList.remove('idle');if(idleTimer)clearTimeout(idleTimer);
  idleTimer=movie.paused?null:setTimeout(function(){player.classList.add('idle');},3500);}
function showToggle(){if(movie.paused)label(toggle,'\u25B6','\u0412\u043E\u0441\u043F\u0440\u043E\u0438\u0437\u0432\u0435\u0441\u0442\u0438');
  else label(toggle,'\u2161','\u041F\u0430\u0443\u0437\u0430');}
function showClock(){if(!known())return;var text=timeText(movie.currentTime)+' / '+timeText(movie.duration);
  clock.textContent=text;seek.max=String(movie.duration);seek.disabled=false;seek.value=String(movie.currentTime);
  seek.setAttribute('aria-valuetext',text);}
function play(){var started=movie.play();if(started&&started.catch)started.catch(reveal);}
toggle.addEventListener('click',function(){if(movie.paused)play();else movie.pause();reveal();});
movie.addEventListener('click',function(){if(movie.paused)play();reveal();});
rate.addEventListener('change',function(){movie.playbackRate=Number(rate.value);reveal();});
sound.addEventListener('click',function(){movie.muted=!movie.muted;
  if(movie.muted)label(sound,'\uD83D\uDD07','\u0412\u043A\u043B\u044E\u0447\u0438\u0442\u044C \u0437\u0432\u0443\u043A');
  else label(sound,'\uD83D\uDD0A','\u0412\u044B\u043A\u043B\u044E\u0447\u0438\u0442\u044C \u0437\u0432\u0443\u043A');reveal();});
expand.addEventListener('click',function(){call('articleFullscreen',!expanded);});
seek.addEventListener('input',function(){if(known())movie.currentTime=Number(seek.value);reveal();});
['pointermove','pointerdown','touchstart','focusin'].forEach(function(name){player.addEventListener(name,reveal);});
document.addEventListener('keydown',function(event){reveal();
  if(event.key==='Escape'&&expanded){event.preventDefault();call('articleFullscreen',false);}});
['play','pause','ended'].forEach(function(name){movie.addEventListener(name,function(){showToggle();reveal();});});
['timeupdate','durationchange','loadedmetadata'].forEach(function(name){movie.addEventListener(name,showClock);});
movie.addEventListener('loadedmetadata',function(){document.title='video-ready';});
// The error of a source element does not bubble: it is caught on its way down through the video.
movie.addEventListener('error',function(){document.title='video-error';},true);
window.articleFullscreenChanged=function(state){expanded=state===true;expand.setAttribute('aria-pressed',String(expanded));
  label(expand,'\u26F6',expanded?'\u0412\u044B\u0439\u0442\u0438 \u0438\u0437 \u043F\u043E\u043B\u043D\u043E\u0433\u043E \u044D\u043A\u0440\u0430\u043D\u0430':'\u0412\u043E \u0432\u0435\u0441\u044C \u044D\u043A\u0440\u0430\u043D');reveal();};
)";

// Position updates come several times a second, so they are sent once per whole second: of 12.1,
// 12.4 and 13.0 the first and last go out. Pauses, seeks and the other listed events pass flush
// and are sent regardless. The veltramhostready listener covers a bridge that appears after the
// page. articleSeek takes whole seconds below the duration, so 90 is accepted and 91 refused for a
// video of 90.5 seconds, and it starts a paused video.
constexpr const char* timeReports = R"(
var lastSecond=-1;
function report(flush){if(!bridge()||!known()||!isFinite(movie.currentTime))return;
  var second=Math.floor(movie.currentTime);if(!flush&&second===lastSecond)return;lastSecond=second;
  call('articleVideoTime',movie.currentTime,movie.duration,movie.ended,flush);}
movie.addEventListener('timeupdate',function(){report(false);});
['loadedmetadata','durationchange','pause','seeked','ended'].forEach(function(name){movie.addEventListener(name,function(){report(true);});});
window.addEventListener('veltramhostready',function(){report(true);});
document.addEventListener('visibilitychange',function(){report(true);});
window.articleSeek=function(second){if(typeof second!=='number'||!Number.isInteger(second)||!known()||second<0||second>=movie.duration)return false;
  movie.currentTime=second;if(movie.paused)play();reveal();return true;};
report(true);
)";

// Adds up the played ranges, which the browser merges, so a passage watched twice counts once. A
// video of 200 seconds is complete at 180. At most two calls are made: false at the first playback
// and true on completion, or just true if the first counted event already reaches the limit.
// Nothing is marked while there is no bridge, so a later event can still report. WATCH is replaced
// by the quoted handler name.
constexpr const char* milestones = R"(
var watchStarted=false,watchComplete=false;
function watched(event){if(window.top!==window||!event.isTrusted||document.hidden||watchComplete||!known()||!bridge())return;
  var sum=0;for(var i=0;i<movie.played.length;i++)sum+=movie.played.end(i)-movie.played.start(i);if(!(sum>0))return;
  watchComplete=sum>=0.9*movie.duration;if(watchStarted&&!watchComplete)return;watchStarted=true;call(WATCH,watchComplete);}
['timeupdate','pause','ended'].forEach(function(name){movie.addEventListener(name,watched);});
)";

// Sets the first labels once all blocks are in place; showClock() changes nothing if the duration
// is not known yet.
constexpr const char* closing = R"(
showToggle();showClock();
)";

// toHtmlEscaped() leaves the single quote alone, so it is replaced here: 'none' becomes
// &#39;none&#39;. The numeric form is valid in both HTML and XML.
QString escaped(const QString& text) {
    return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

// The code has to begin with a line break, as the blocks above do, or its first line would become
// part of the opening comment. It must not contain the end marks of a CDATA section or of a script
// element.
QString script(const QString& code) {
    return "<script>//<![CDATA[" + code + "//]]></script>";
}

} // namespace

QString articlePlayerDocument(const QUrl& mediaUrl, bool autoplay, bool reportTime,
                              const std::optional<QString>& watchHandler) {
    // The name is put into the script as a literal, so the whole text has to match: watch and 32
    // lowercase hexadecimal digits, with no quote that could end the literal early.
    static const engine::WholeTextPattern handlerName("watch[0-9a-f]{32}");
    // Everything is forbidden except media from the origin of the video and the page's own inline
    // style and script, so the page cannot load anything else.
    const QString policy = "default-src 'none'; media-src " + urlOrigin(mediaUrl)
                           + "; style-src 'unsafe-inline'; script-src 'unsafe-inline'; base-uri "
                             "'none'; form-action 'none'";
    QString code = QString::fromUtf8(controls);
    // Milestones depend on time reports: without reportTime a handler name is ignored, and a name
    // that does not match leaves them out as well.
    if (reportTime) {
        code += QString::fromUtf8(timeReports);
        // The replacement is case-sensitive, so names such as watchStarted in the block are
        // untouched.
        if (watchHandler && handlerName.matches(*watchHandler))
            code += QString::fromUtf8(milestones).replace("WATCH", u'\'' + *watchHandler + u'\'');
    }
    code += QString::fromUtf8(closing);
    // The labels use the decimal comma, but the values need a point because the script passes them
    // to Number().
    const QString rates = QStringLiteral(
        R"(<option value="0.5">0,5×</option><option value="0.75">0,75×</option>)"
        R"(<option value="1" selected="selected">1×</option><option value="1.25">1,25×</option>)"
        R"(<option value="1.5">1,5×</option><option value="2">2×</option>)");
    // Attributes are written out in full and empty elements closed, which keeps the page readable
    // as XML. The slider starts disabled with a range of zero, and showClock() enables it once the
    // duration is known.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"/>"
               "<meta name=\"referrer\" content=\"no-referrer\"/>"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>"
               "<meta http-equiv=\"Content-Security-Policy\" content=\"")
           + escaped(policy) + "\"/><title>video</title><style>" + QString::fromUtf8(style)
           + "</style></head><body><div id=\"player\"><video id=\"movie\" playsinline=\"\" "
             "preload=\"metadata\""
           + (autoplay ? " autoplay=\"\"" : "") + " aria-label=\"Видео статьи\"><source src=\""
           + escaped(mediaUrl.toString(QUrl::FullyEncoded))
           + "\"/></video><div id=\"hud\" role=\"group\" aria-label=\"Управление видео\"><div "
             "class=\"row\">"
             "<button id=\"toggle\" type=\"button\" title=\"Воспроизвести\" "
             "aria-label=\"Воспроизвести\">▶</button>"
             "<output id=\"clock\" aria-live=\"off\">0:00</output>"
             "<select id=\"rate\" aria-label=\"Скорость воспроизведения\">"
           + rates
           + "</select><button id=\"sound\" type=\"button\" title=\"Выключить звук\" "
             "aria-label=\"Выключить "
             "звук\">🔊</button><button id=\"expand\" type=\"button\" title=\"Во весь экран\" "
             "aria-label=\"Во "
             "весь экран\" aria-pressed=\"false\">⛶</button></div>"
             "<input id=\"seek\" type=\"range\" aria-label=\"Позиция видео\" min=\"0\" max=\"0\" "
             "step=\"0.1\" "
             "value=\"0\" disabled=\"disabled\"/></div></div>"
           + script(code) + "</body></html>";
}

} // namespace veltram
