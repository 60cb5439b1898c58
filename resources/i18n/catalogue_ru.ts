<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
  <context>
    <name>Velarix</name>
    <message>
      <source>A dedicated translation service — often excellent for European languages. Best for polished formal text. Uses your DeepL key; custom prompts are not applied.</source>
      <translation>Специализированный сервис перевода — часто превосходен для европейских языков. Лучше всего подходит для выверенных официальных текстов. Использует ваш ключ DeepL; собственные промпты не применяются.</translation>
    </message>
    <message>
      <source>Albanian</source>
      <translation>Албанский</translation>
    </message>
    <message>
      <source>Anthropic models that are careful with tone and longer writing. Choose when nuance and natural phrasing matter most.</source>
      <translation>Модели Anthropic, бережно передающие тон и хорошо работающие с длинными текстами. Выбирайте, когда важнее всего нюансы и естественные формулировки.</translation>
    </message>
    <message>
      <source>Any Language</source>
      <translation>Любой язык</translation>
    </message>
    <message>
      <source>Arabic</source>
      <translation>Арабский</translation>
    </message>
    <message>
      <source>Basque</source>
      <translation>Баскский</translation>
    </message>
    <message>
      <source>Belarusian</source>
      <translation>Белорусский</translation>
    </message>
    <message>
      <source>Bengali</source>
      <translation>Бенгальский</translation>
    </message>
    <message>
      <source>Best offline quality. Strong on formal writing, technical terms, and natural slang. Choose when accuracy without internet matters more than speed.</source>
      <translation>Лучшее качество без интернета. Силён в официальных текстах, технических терминах и естественном сленге. Выбирайте, когда точность без интернета важнее скорости.</translation>
    </message>
    <message>
      <source>Best quality and speed when you are online. Handles slang, long texts, and everyday writing well. Choose this whenever you have an internet connection.</source>
      <translation>Лучшее качество и скорость при подключении к интернету. Хорошо справляется со сленгом, длинными текстами и повседневной перепиской. Выбирайте всякий раз, когда есть подключение к интернету.</translation>
    </message>
    <message>
      <source>Bosnian</source>
      <translation>Боснийский</translation>
    </message>
    <message>
      <source>Bulgarian</source>
      <translation>Болгарский</translation>
    </message>
    <message>
      <source>Capable multilingual translation at a lower API cost. Choose for technical or high-volume work on a budget.</source>
      <translation>Хороший многоязычный перевод при более низкой стоимости API. Выбирайте для технических текстов или больших объёмов при ограниченном бюджете.</translation>
    </message>
    <message>
      <source>Catalan</source>
      <translation>Каталанский</translation>
    </message>
    <message>
      <source>Chinese (Simplified)</source>
      <translation>Китайский (упрощённый)</translation>
    </message>
    <message>
      <source>Connection status</source>
      <translation>Состояние подключения</translation>
    </message>
    <message>
      <source>Croatian</source>
      <translation>Хорватский</translation>
    </message>
    <message>
      <source>Czech</source>
      <translation>Чешский</translation>
    </message>
    <message>
      <source>Danish</source>
      <translation>Датский</translation>
    </message>
    <message>
      <source>Dutch</source>
      <translation>Нидерландский</translation>
    </message>
    <message>
      <source>English (UK)</source>
      <translation>Английский (Великобритания)</translation>
    </message>
    <message>
      <source>English (US)</source>
      <translation>Английский (США)</translation>
    </message>
    <message>
      <source>Estonian</source>
      <translation>Эстонский</translation>
    </message>
    <message>
      <source>European AI models with solid multilingual performance. Choose if you prefer an EU-based provider.</source>
      <translation>Европейские модели ИИ с надёжной многоязычной работой. Выбирайте, если предпочитаете поставщика из ЕС.</translation>
    </message>
    <message>
      <source>Faroese</source>
      <translation>Фарерский</translation>
    </message>
    <message>
      <source>Fastest and lightest offline option. Fine for short, simple phrases; weaker on long texts, slang, and specialist terms. Choose when speed and disk space matter most.</source>
      <translation>Самый быстрый и лёгкий офлайн-вариант. Подходит для коротких простых фраз; слабее на длинных текстах, сленге и специальных терминах. Выбирайте, когда важнее всего скорость и место на диске.</translation>
    </message>
    <message>
      <source>Finnish</source>
      <translation>Финский</translation>
    </message>
    <message>
      <source>French</source>
      <translation>Французский</translation>
    </message>
    <message>
      <source>Galician</source>
      <translation>Галисийский</translation>
    </message>
    <message>
      <source>German</source>
      <translation>Немецкий</translation>
    </message>
    <message>
      <source>Get a %@ API key</source>
      <translation>Получить API-ключ %@</translation>
    </message>
    <message>
      <source>Get a DeepL API key</source>
      <translation>Получить API-ключ DeepL</translation>
    </message>
    <message>
      <source>Google models — fast and strong across many languages. Choose if you prefer Google AI or already have a Gemini API key.</source>
      <translation>Модели Google — быстрые и сильные во многих языках. Выбирайте, если предпочитаете Google AI или у вас уже есть API-ключ Gemini.</translation>
    </message>
    <message>
      <source>Greek</source>
      <translation>Греческий</translation>
    </message>
    <message>
      <source>Hindi</source>
      <translation>Хинди</translation>
    </message>
    <message>
      <source>Hungarian</source>
      <translation>Венгерский</translation>
    </message>
    <message>
      <source>Icelandic</source>
      <translation>Исландский</translation>
    </message>
    <message>
      <source>Indonesian</source>
      <translation>Индонезийский</translation>
    </message>
    <message>
      <source>Irish</source>
      <translation>Ирландский</translation>
    </message>
    <message>
      <source>Italian</source>
      <translation>Итальянский</translation>
    </message>
    <message>
      <source>Japanese</source>
      <translation>Японский</translation>
    </message>
    <message>
      <source>Korean</source>
      <translation>Корейский</translation>
    </message>
    <message>
      <source>Kurdish</source>
      <translation>Курдский</translation>
    </message>
    <message>
      <source>Latin</source>
      <translation>Латинский</translation>
    </message>
    <message>
      <source>Latvian</source>
      <translation>Латышский</translation>
    </message>
    <message>
      <source>Lithuanian</source>
      <translation>Литовский</translation>
    </message>
    <message>
      <source>Luxembourgish</source>
      <translation>Люксембургский</translation>
    </message>
    <message>
      <source>Macedonian</source>
      <translation>Македонский</translation>
    </message>
    <message>
      <source>Malagasy</source>
      <translation>Малагасийский</translation>
    </message>
    <message>
      <source>Maltese</source>
      <translation>Мальтийский</translation>
    </message>
    <message>
      <source>Montenegrin</source>
      <translation>Черногорский</translation>
    </message>
    <message>
      <source>Norwegian</source>
      <translation>Норвежский</translation>
    </message>
    <message>
      <source>OpenAI models with strong general translation. Choose if you already use ChatGPT or want GPT-quality results with your own key.</source>
      <translation>Модели OpenAI с сильным универсальным переводом. Выбирайте, если уже пользуетесь ChatGPT или хотите результаты уровня GPT со своим ключом.</translation>
    </message>
    <message>
      <source>Polish</source>
      <translation>Польский</translation>
    </message>
    <message>
      <source>Portuguese</source>
      <translation>Португальский</translation>
    </message>
    <message>
      <source>Romanian</source>
      <translation>Румынский</translation>
    </message>
    <message>
      <source>Russian</source>
      <translation>Русский</translation>
    </message>
    <message>
      <source>Scottish Gaelic</source>
      <translation>Шотландский гэльский</translation>
    </message>
    <message>
      <source>Serbian</source>
      <translation>Сербский</translation>
    </message>
    <message>
      <source>Slovak</source>
      <translation>Словацкий</translation>
    </message>
    <message>
      <source>Slovenian</source>
      <translation>Словенский</translation>
    </message>
    <message>
      <source>Solid offline quality for European languages. A good middle ground between quality and speed when you are offline.</source>
      <translation>Надёжное качество без интернета для европейских языков. Хороший компромисс между качеством и скоростью в офлайне.</translation>
    </message>
    <message>
      <source>Spanish</source>
      <translation>Испанский</translation>
    </message>
    <message>
      <source>Swedish</source>
      <translation>Шведский</translation>
    </message>
    <message>
      <source>Thai</source>
      <translation>Тайский</translation>
    </message>
    <message>
      <source>Turkish</source>
      <translation>Турецкий</translation>
    </message>
    <message>
      <source>Ukrainian</source>
      <translation>Украинский</translation>
    </message>
    <message>
      <source>Urdu</source>
      <translation>Урду</translation>
    </message>
    <message>
      <source>Vietnamese</source>
      <translation>Вьетнамский</translation>
    </message>
    <message>
      <source>Welsh</source>
      <translation>Валлийский</translation>
    </message>
    <message>
      <source>xAI models. Choose if you already use Grok or have an xAI API key.</source>
      <translation>Модели xAI. Выбирайте, если уже пользуетесь Grok или у вас есть API-ключ xAI.</translation>
    </message>
  </context>
</TS>
