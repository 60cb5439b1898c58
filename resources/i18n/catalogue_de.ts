<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
  <context>
    <name>Velarix</name>
    <message>
      <source>A dedicated translation service — often excellent for European languages. Best for polished formal text. Uses your DeepL key; custom prompts are not applied.</source>
      <translation>Ein spezialisierter Übersetzungsdienst — oft hervorragend für europäische Sprachen. Am besten für ausgefeilte, formelle Texte. Verwendet Ihren DeepL-Schlüssel; eigene Prompts werden nicht angewendet.</translation>
    </message>
    <message>
      <source>Albanian</source>
      <translation>Albanisch</translation>
    </message>
    <message>
      <source>Anthropic models that are careful with tone and longer writing. Choose when nuance and natural phrasing matter most.</source>
      <translation>Anthropic-Modelle, die sorgfältig mit Tonfall und längeren Texten umgehen. Wählen Sie sie, wenn Nuancen und natürliche Formulierungen am wichtigsten sind.</translation>
    </message>
    <message>
      <source>Any Language</source>
      <translation>Beliebige Sprache</translation>
    </message>
    <message>
      <source>Arabic</source>
      <translation>Arabisch</translation>
    </message>
    <message>
      <source>Basque</source>
      <translation>Baskisch</translation>
    </message>
    <message>
      <source>Belarusian</source>
      <translation>Belarussisch</translation>
    </message>
    <message>
      <source>Bengali</source>
      <translation>Bengalisch</translation>
    </message>
    <message>
      <source>Best offline quality. Strong on formal writing, technical terms, and natural slang. Choose when accuracy without internet matters more than speed.</source>
      <translation>Beste Offline-Qualität. Stark bei formellen Texten, Fachbegriffen und natürlicher Umgangssprache. Wählen Sie es, wenn Genauigkeit ohne Internet wichtiger ist als Geschwindigkeit.</translation>
    </message>
    <message>
      <source>Best quality and speed when you are online. Handles slang, long texts, and everyday writing well. Choose this whenever you have an internet connection.</source>
      <translation>Beste Qualität und Geschwindigkeit, wenn Sie online sind. Kommt gut mit Umgangssprache, langen Texten und Alltagstexten zurecht. Wählen Sie es immer, wenn Sie eine Internetverbindung haben.</translation>
    </message>
    <message>
      <source>Bosnian</source>
      <translation>Bosnisch</translation>
    </message>
    <message>
      <source>Bulgarian</source>
      <translation>Bulgarisch</translation>
    </message>
    <message>
      <source>Capable multilingual translation at a lower API cost. Choose for technical or high-volume work on a budget.</source>
      <translation>Leistungsfähige mehrsprachige Übersetzung zu geringeren API-Kosten. Wählen Sie sie für technische Texte oder große Mengen bei knappem Budget.</translation>
    </message>
    <message>
      <source>Catalan</source>
      <translation>Katalanisch</translation>
    </message>
    <message>
      <source>Chinese (Simplified)</source>
      <translation>Chinesisch (vereinfacht)</translation>
    </message>
    <message>
      <source>Connection status</source>
      <translation>Verbindungsstatus</translation>
    </message>
    <message>
      <source>Croatian</source>
      <translation>Kroatisch</translation>
    </message>
    <message>
      <source>Czech</source>
      <translation>Tschechisch</translation>
    </message>
    <message>
      <source>Danish</source>
      <translation>Dänisch</translation>
    </message>
    <message>
      <source>Dutch</source>
      <translation>Niederländisch</translation>
    </message>
    <message>
      <source>English (UK)</source>
      <translation>Englisch (UK)</translation>
    </message>
    <message>
      <source>English (US)</source>
      <translation>Englisch (US)</translation>
    </message>
    <message>
      <source>Estonian</source>
      <translation>Estnisch</translation>
    </message>
    <message>
      <source>European AI models with solid multilingual performance. Choose if you prefer an EU-based provider.</source>
      <translation>Europäische KI-Modelle mit solider mehrsprachiger Leistung. Wählen Sie sie, wenn Sie einen Anbieter aus der EU bevorzugen.</translation>
    </message>
    <message>
      <source>Faroese</source>
      <translation>Färöisch</translation>
    </message>
    <message>
      <source>Fastest and lightest offline option. Fine for short, simple phrases; weaker on long texts, slang, and specialist terms. Choose when speed and disk space matter most.</source>
      <translation>Die schnellste und schlankste Offline-Option. Gut für kurze, einfache Sätze; schwächer bei langen Texten, Umgangssprache und Fachbegriffen. Wählen Sie sie, wenn Geschwindigkeit und Speicherplatz am wichtigsten sind.</translation>
    </message>
    <message>
      <source>Finnish</source>
      <translation>Finnisch</translation>
    </message>
    <message>
      <source>French</source>
      <translation>Französisch</translation>
    </message>
    <message>
      <source>Galician</source>
      <translation>Galicisch</translation>
    </message>
    <message>
      <source>German</source>
      <translation>Deutsch</translation>
    </message>
    <message>
      <source>Get a %@ API key</source>
      <translation>API-Schlüssel für %@ erhalten</translation>
    </message>
    <message>
      <source>Get a DeepL API key</source>
      <translation>API-Schlüssel für DeepL erhalten</translation>
    </message>
    <message>
      <source>Google models — fast and strong across many languages. Choose if you prefer Google AI or already have a Gemini API key.</source>
      <translation>Google-Modelle — schnell und stark in vielen Sprachen. Wählen Sie sie, wenn Sie Google AI bevorzugen oder bereits einen Gemini-API-Schlüssel haben.</translation>
    </message>
    <message>
      <source>Greek</source>
      <translation>Griechisch</translation>
    </message>
    <message>
      <source>Hindi</source>
      <translation>Hindi</translation>
    </message>
    <message>
      <source>Hungarian</source>
      <translation>Ungarisch</translation>
    </message>
    <message>
      <source>Icelandic</source>
      <translation>Isländisch</translation>
    </message>
    <message>
      <source>Indonesian</source>
      <translation>Indonesisch</translation>
    </message>
    <message>
      <source>Irish</source>
      <translation>Irisch</translation>
    </message>
    <message>
      <source>Italian</source>
      <translation>Italienisch</translation>
    </message>
    <message>
      <source>Japanese</source>
      <translation>Japanisch</translation>
    </message>
    <message>
      <source>Korean</source>
      <translation>Koreanisch</translation>
    </message>
    <message>
      <source>Kurdish</source>
      <translation>Kurdisch</translation>
    </message>
    <message>
      <source>Latin</source>
      <translation>Latein</translation>
    </message>
    <message>
      <source>Latvian</source>
      <translation>Lettisch</translation>
    </message>
    <message>
      <source>Lithuanian</source>
      <translation>Litauisch</translation>
    </message>
    <message>
      <source>Luxembourgish</source>
      <translation>Luxemburgisch</translation>
    </message>
    <message>
      <source>Macedonian</source>
      <translation>Mazedonisch</translation>
    </message>
    <message>
      <source>Malagasy</source>
      <translation>Madagassisch</translation>
    </message>
    <message>
      <source>Maltese</source>
      <translation>Maltesisch</translation>
    </message>
    <message>
      <source>Montenegrin</source>
      <translation>Montenegrinisch</translation>
    </message>
    <message>
      <source>Norwegian</source>
      <translation>Norwegisch</translation>
    </message>
    <message>
      <source>OpenAI models with strong general translation. Choose if you already use ChatGPT or want GPT-quality results with your own key.</source>
      <translation>OpenAI-Modelle mit starker allgemeiner Übersetzung. Wählen Sie sie, wenn Sie ChatGPT bereits nutzen oder Ergebnisse in GPT-Qualität mit Ihrem eigenen Schlüssel möchten.</translation>
    </message>
    <message>
      <source>Polish</source>
      <translation>Polnisch</translation>
    </message>
    <message>
      <source>Portuguese</source>
      <translation>Portugiesisch</translation>
    </message>
    <message>
      <source>Romanian</source>
      <translation>Rumänisch</translation>
    </message>
    <message>
      <source>Russian</source>
      <translation>Russisch</translation>
    </message>
    <message>
      <source>Scottish Gaelic</source>
      <translation>Schottisch-Gälisch</translation>
    </message>
    <message>
      <source>Serbian</source>
      <translation>Serbisch</translation>
    </message>
    <message>
      <source>Slovak</source>
      <translation>Slowakisch</translation>
    </message>
    <message>
      <source>Slovenian</source>
      <translation>Slowenisch</translation>
    </message>
    <message>
      <source>Solid offline quality for European languages. A good middle ground between quality and speed when you are offline.</source>
      <translation>Solide Offline-Qualität für europäische Sprachen. Ein guter Mittelweg zwischen Qualität und Geschwindigkeit, wenn Sie offline sind.</translation>
    </message>
    <message>
      <source>Spanish</source>
      <translation>Spanisch</translation>
    </message>
    <message>
      <source>Swedish</source>
      <translation>Schwedisch</translation>
    </message>
    <message>
      <source>Thai</source>
      <translation>Thailändisch</translation>
    </message>
    <message>
      <source>Turkish</source>
      <translation>Türkisch</translation>
    </message>
    <message>
      <source>Ukrainian</source>
      <translation>Ukrainisch</translation>
    </message>
    <message>
      <source>Urdu</source>
      <translation>Urdu</translation>
    </message>
    <message>
      <source>Vietnamese</source>
      <translation>Vietnamesisch</translation>
    </message>
    <message>
      <source>Welsh</source>
      <translation>Walisisch</translation>
    </message>
    <message>
      <source>xAI models. Choose if you already use Grok or have an xAI API key.</source>
      <translation>xAI-Modelle. Wählen Sie sie, wenn Sie Grok bereits nutzen oder einen xAI-API-Schlüssel haben.</translation>
    </message>
  </context>
</TS>
