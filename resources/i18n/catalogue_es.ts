<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
  <context>
    <name>Velarix</name>
    <message>
      <source>A dedicated translation service — often excellent for European languages. Best for polished formal text. Uses your DeepL key; custom prompts are not applied.</source>
      <translation>Un servicio de traducción especializado — a menudo excelente para idiomas europeos. Ideal para textos formales y pulidos. Usa tu clave de DeepL; las instrucciones personalizadas no se aplican.</translation>
    </message>
    <message>
      <source>Albanian</source>
      <translation>Albanés</translation>
    </message>
    <message>
      <source>Anthropic models that are careful with tone and longer writing. Choose when nuance and natural phrasing matter most.</source>
      <translation>Modelos de Anthropic que cuidan el tono y los textos largos. Elígelo cuando los matices y una redacción natural sean lo más importante.</translation>
    </message>
    <message>
      <source>Any Language</source>
      <translation>Cualquier idioma</translation>
    </message>
    <message>
      <source>Arabic</source>
      <translation>Árabe</translation>
    </message>
    <message>
      <source>Basque</source>
      <translation>Euskera</translation>
    </message>
    <message>
      <source>Belarusian</source>
      <translation>Bielorruso</translation>
    </message>
    <message>
      <source>Bengali</source>
      <translation>Bengalí</translation>
    </message>
    <message>
      <source>Best offline quality. Strong on formal writing, technical terms, and natural slang. Choose when accuracy without internet matters more than speed.</source>
      <translation>La mejor calidad sin conexión. Destaca en textos formales, términos técnicos y jerga natural. Elígelo cuando la precisión sin internet importe más que la velocidad.</translation>
    </message>
    <message>
      <source>Best quality and speed when you are online. Handles slang, long texts, and everyday writing well. Choose this whenever you have an internet connection.</source>
      <translation>La mejor calidad y velocidad cuando estás en línea. Maneja bien la jerga, los textos largos y la escritura cotidiana. Elígelo siempre que tengas conexión a internet.</translation>
    </message>
    <message>
      <source>Bosnian</source>
      <translation>Bosnio</translation>
    </message>
    <message>
      <source>Bulgarian</source>
      <translation>Búlgaro</translation>
    </message>
    <message>
      <source>Capable multilingual translation at a lower API cost. Choose for technical or high-volume work on a budget.</source>
      <translation>Traducción multilingüe competente con un coste de API más bajo. Elígelo para trabajo técnico o de gran volumen con un presupuesto ajustado.</translation>
    </message>
    <message>
      <source>Catalan</source>
      <translation>Catalán</translation>
    </message>
    <message>
      <source>Chinese (Simplified)</source>
      <translation>Chino (simplificado)</translation>
    </message>
    <message>
      <source>Connection status</source>
      <translation>Estado de la conexión</translation>
    </message>
    <message>
      <source>Croatian</source>
      <translation>Croata</translation>
    </message>
    <message>
      <source>Czech</source>
      <translation>Checo</translation>
    </message>
    <message>
      <source>Danish</source>
      <translation>Danés</translation>
    </message>
    <message>
      <source>Dutch</source>
      <translation>Neerlandés</translation>
    </message>
    <message>
      <source>English (UK)</source>
      <translation>Inglés (Reino Unido)</translation>
    </message>
    <message>
      <source>English (US)</source>
      <translation>Inglés (EE. UU.)</translation>
    </message>
    <message>
      <source>Estonian</source>
      <translation>Estonio</translation>
    </message>
    <message>
      <source>European AI models with solid multilingual performance. Choose if you prefer an EU-based provider.</source>
      <translation>Modelos de IA europeos con un rendimiento multilingüe sólido. Elígelo si prefieres un proveedor con sede en la UE.</translation>
    </message>
    <message>
      <source>Faroese</source>
      <translation>Feroés</translation>
    </message>
    <message>
      <source>Fastest and lightest offline option. Fine for short, simple phrases; weaker on long texts, slang, and specialist terms. Choose when speed and disk space matter most.</source>
      <translation>La opción sin conexión más rápida y ligera. Adecuada para frases cortas y sencillas; más débil con textos largos, jerga y términos especializados. Elígela cuando la velocidad y el espacio en disco sean lo más importante.</translation>
    </message>
    <message>
      <source>Finnish</source>
      <translation>Finés</translation>
    </message>
    <message>
      <source>French</source>
      <translation>Francés</translation>
    </message>
    <message>
      <source>Galician</source>
      <translation>Gallego</translation>
    </message>
    <message>
      <source>German</source>
      <translation>Alemán</translation>
    </message>
    <message>
      <source>Get a %@ API key</source>
      <translation>Obtener una clave API de %@</translation>
    </message>
    <message>
      <source>Get a DeepL API key</source>
      <translation>Obtener una clave API de DeepL</translation>
    </message>
    <message>
      <source>Google models — fast and strong across many languages. Choose if you prefer Google AI or already have a Gemini API key.</source>
      <translation>Modelos de Google — rápidos y sólidos en muchos idiomas. Elígelo si prefieres Google AI o ya tienes una clave API de Gemini.</translation>
    </message>
    <message>
      <source>Greek</source>
      <translation>Griego</translation>
    </message>
    <message>
      <source>Hindi</source>
      <translation>Hindi</translation>
    </message>
    <message>
      <source>Hungarian</source>
      <translation>Húngaro</translation>
    </message>
    <message>
      <source>Icelandic</source>
      <translation>Islandés</translation>
    </message>
    <message>
      <source>Indonesian</source>
      <translation>Indonesio</translation>
    </message>
    <message>
      <source>Irish</source>
      <translation>Irlandés</translation>
    </message>
    <message>
      <source>Italian</source>
      <translation>Italiano</translation>
    </message>
    <message>
      <source>Japanese</source>
      <translation>Japonés</translation>
    </message>
    <message>
      <source>Korean</source>
      <translation>Coreano</translation>
    </message>
    <message>
      <source>Kurdish</source>
      <translation>Kurdo</translation>
    </message>
    <message>
      <source>Latin</source>
      <translation>Latín</translation>
    </message>
    <message>
      <source>Latvian</source>
      <translation>Letón</translation>
    </message>
    <message>
      <source>Lithuanian</source>
      <translation>Lituano</translation>
    </message>
    <message>
      <source>Luxembourgish</source>
      <translation>Luxemburgués</translation>
    </message>
    <message>
      <source>Macedonian</source>
      <translation>Macedonio</translation>
    </message>
    <message>
      <source>Malagasy</source>
      <translation>Malgache</translation>
    </message>
    <message>
      <source>Maltese</source>
      <translation>Maltés</translation>
    </message>
    <message>
      <source>Montenegrin</source>
      <translation>Montenegrino</translation>
    </message>
    <message>
      <source>Norwegian</source>
      <translation>Noruego</translation>
    </message>
    <message>
      <source>OpenAI models with strong general translation. Choose if you already use ChatGPT or want GPT-quality results with your own key.</source>
      <translation>Modelos de OpenAI con una traducción general sólida. Elígelo si ya usas ChatGPT o quieres resultados con calidad GPT usando tu propia clave.</translation>
    </message>
    <message>
      <source>Polish</source>
      <translation>Polaco</translation>
    </message>
    <message>
      <source>Portuguese</source>
      <translation>Portugués</translation>
    </message>
    <message>
      <source>Romanian</source>
      <translation>Rumano</translation>
    </message>
    <message>
      <source>Russian</source>
      <translation>Ruso</translation>
    </message>
    <message>
      <source>Scottish Gaelic</source>
      <translation>Gaélico escocés</translation>
    </message>
    <message>
      <source>Serbian</source>
      <translation>Serbio</translation>
    </message>
    <message>
      <source>Slovak</source>
      <translation>Eslovaco</translation>
    </message>
    <message>
      <source>Slovenian</source>
      <translation>Esloveno</translation>
    </message>
    <message>
      <source>Solid offline quality for European languages. A good middle ground between quality and speed when you are offline.</source>
      <translation>Calidad sólida sin conexión para idiomas europeos. Un buen término medio entre calidad y velocidad cuando no tienes conexión.</translation>
    </message>
    <message>
      <source>Spanish</source>
      <translation>Español</translation>
    </message>
    <message>
      <source>Swedish</source>
      <translation>Sueco</translation>
    </message>
    <message>
      <source>Thai</source>
      <translation>Tailandés</translation>
    </message>
    <message>
      <source>Turkish</source>
      <translation>Turco</translation>
    </message>
    <message>
      <source>Ukrainian</source>
      <translation>Ucraniano</translation>
    </message>
    <message>
      <source>Urdu</source>
      <translation>Urdu</translation>
    </message>
    <message>
      <source>Vietnamese</source>
      <translation>Vietnamita</translation>
    </message>
    <message>
      <source>Welsh</source>
      <translation>Galés</translation>
    </message>
    <message>
      <source>xAI models. Choose if you already use Grok or have an xAI API key.</source>
      <translation>Modelos de xAI. Elígelo si ya usas Grok o tienes una clave API de xAI.</translation>
    </message>
  </context>
</TS>
