package org.icecream.game;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/** Reads the game's state dump: objects become maps, arrays lists, numbers doubles. */
final class HostJson {
    private final String text;
    private int at = 0;

    private HostJson(String text) { this.text = text; }

    static Object parse(String text) {
        HostJson p = new HostJson(text);
        Object v = p.value();
        p.blanks();
        if (p.at != text.length()) throw new IllegalArgumentException("text after the value at " + p.at);
        return v;
    }

    private void blanks() {
        while (at < text.length() && Character.isWhitespace(text.charAt(at))) at++;
    }

    private boolean take(char c) {
        blanks();
        if (at < text.length() && text.charAt(at) == c) {
            at++;
            return true;
        }
        return false;
    }

    private void expect(char c) {
        if (!take(c)) throw new IllegalArgumentException("'" + c + "' expected at " + at);
    }

    private Object value() {
        blanks();
        if (at >= text.length()) throw new IllegalArgumentException("value expected at the end");
        char c = text.charAt(at);
        if (c == '{') return object();
        if (c == '[') return array();
        if (c == '"') return string();
        for (String word : new String[] {"true", "false", "null"}) {
            if (text.startsWith(word, at)) {
                at += word.length();
                return word.equals("null") ? null : Boolean.valueOf(word.equals("true"));
            }
        }
        int start = at;
        while (at < text.length() && "+-0123456789.eE".indexOf(text.charAt(at)) >= 0) at++;
        if (start == at) throw new IllegalArgumentException("value expected at " + at);
        return Double.valueOf(text.substring(start, at));
    }

    private Map<String, Object> object() {
        expect('{');
        Map<String, Object> out = new HashMap<>();
        if (take('}')) return out;
        do {
            blanks();
            String key = string();
            expect(':');
            out.put(key, value());
        } while (take(','));
        expect('}');
        return out;
    }

    private List<Object> array() {
        expect('[');
        List<Object> out = new ArrayList<>();
        if (take(']')) return out;
        do {
            out.add(value());
        } while (take(','));
        expect(']');
        return out;
    }

    private String string() {
        expect('"');
        StringBuilder out = new StringBuilder();
        while (true) {
            if (at >= text.length()) throw new IllegalArgumentException("unterminated string");
            char c = text.charAt(at++);
            if (c == '"') return out.toString();
            if (c != '\\') {
                out.append(c);
                continue;
            }
            char e = text.charAt(at++);
            switch (e) {
                case 'n': out.append('\n'); break;
                case 't': out.append('\t'); break;
                case 'r': out.append('\r'); break;
                case 'b': out.append('\b'); break;
                case 'f': out.append('\f'); break;
                case 'u':
                    out.append((char) Integer.parseInt(text.substring(at, at + 4), 16));
                    at += 4;
                    break;
                default: out.append(e);
            }
        }
    }
}
