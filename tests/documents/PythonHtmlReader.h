// An HTML reader that is not ours: Python's html.parser, run over markup the
// client wrote. It gives the events it reads, one text each:
//   "<tag name=value name=value>"  a start tag, names in lower case, values decoded
//   "</tag>"                       an end tag
//   "text"                         the text between tags, entities decoded, adjacent runs joined
#pragma once

#include "support/Python.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

inline QStringList pythonHtmlEvents(const QString& html)
{
    static const char* script = R"PY(
import sys, json
from html.parser import HTMLParser
class Reader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.events = []
    def text(self, t):
        if self.events and self.events[-1][0] == 'text':
            self.events[-1][1] += t
        else:
            self.events.append(['text', t])
    def handle_starttag(self, tag, attrs):
        self.events.append(['tag', '<' + ' '.join([tag] + [n + '=' + (v if v is not None else '') for n, v in attrs]) + '>'])
    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
    def handle_endtag(self, tag):
        self.events.append(['tag', '</' + tag + '>'])
    def handle_data(self, data):
        self.text(data)
r = Reader()
r.feed(sys.stdin.buffer.read().decode('utf-8'))
r.close()
sys.stdout.buffer.write(json.dumps([e[1] for e in r.events], ensure_ascii=False).encode('utf-8'))
)PY";
    QProcess python;
    python.start(testing::python3(), {QStringLiteral("-c"), QString::fromUtf8(script)});
    if (!python.waitForStarted(30000))
        return {QStringLiteral("(python3 did not start: Debian package python3 is missing)")};
    python.write(html.toUtf8());
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {QStringLiteral("(python3 failed) ") + QString::fromUtf8(python.readAllStandardError())};
    QStringList events;
    for (const QJsonValue& v : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        events << v.toString();
    return events;
}

} // namespace testsupport
