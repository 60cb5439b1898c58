<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>A dedicated translation service — often excellent for European languages. Best for polished formal text. Uses your DeepL key; custom prompts are not applied.</source>
      <translation>एक समर्पित अनुवाद सेवा — यूरोपीय भाषाओं के लिए अक्सर उत्कृष्ट। परिष्कृत औपचारिक पाठ के लिए सबसे अच्छी। आपकी DeepL कुंजी का उपयोग करती है; कस्टम प्रॉम्प्ट लागू नहीं होते।</translation>
    </message>
    <message>
      <source>Albanian</source>
      <translation>अल्बानियाई</translation>
    </message>
    <message>
      <source>Anthropic models that are careful with tone and longer writing. Choose when nuance and natural phrasing matter most.</source>
      <translation>Anthropic के मॉडल जो लहजे और लंबे लेखन का ध्यान रखते हैं। जब बारीकियाँ और स्वाभाविक शब्दावली सबसे ज़्यादा मायने रखें, तब इसे चुनें।</translation>
    </message>
    <message>
      <source>Any Language</source>
      <translation>कोई भी भाषा</translation>
    </message>
    <message>
      <source>Arabic</source>
      <translation>अरबी</translation>
    </message>
    <message>
      <source>Basque</source>
      <translation>बास्क</translation>
    </message>
    <message>
      <source>Belarusian</source>
      <translation>बेलारूसी</translation>
    </message>
    <message>
      <source>Bengali</source>
      <translation>बांग्ला</translation>
    </message>
    <message>
      <source>Best offline quality. Strong on formal writing, technical terms, and natural slang. Choose when accuracy without internet matters more than speed.</source>
      <translation>सबसे अच्छी ऑफ़लाइन गुणवत्ता। औपचारिक लेखन, तकनीकी शब्दों और स्वाभाविक बोलचाल में मज़बूत। जब इंटरनेट के बिना सटीकता गति से ज़्यादा मायने रखे, तब इसे चुनें।</translation>
    </message>
    <message>
      <source>Best quality and speed when you are online. Handles slang, long texts, and everyday writing well. Choose this whenever you have an internet connection.</source>
      <translation>ऑनलाइन होने पर सबसे अच्छी गुणवत्ता और गति। बोलचाल की भाषा, लंबे पाठ और रोज़मर्रा के लेखन को अच्छी तरह संभालता है। जब भी इंटरनेट कनेक्शन हो, इसे चुनें।</translation>
    </message>
    <message>
      <source>Bosnian</source>
      <translation>बोस्नियाई</translation>
    </message>
    <message>
      <source>Bulgarian</source>
      <translation>बल्गेरियाई</translation>
    </message>
    <message>
      <source>Capable multilingual translation at a lower API cost. Choose for technical or high-volume work on a budget.</source>
      <translation>कम API लागत पर सक्षम बहुभाषी अनुवाद। सीमित बजट में तकनीकी या अधिक मात्रा वाले काम के लिए इसे चुनें।</translation>
    </message>
    <message>
      <source>Catalan</source>
      <translation>कातालान</translation>
    </message>
    <message>
      <source>Chinese (Simplified)</source>
      <translation>चीनी (सरलीकृत)</translation>
    </message>
    <message>
      <source>Connection status</source>
      <translation>कनेक्शन की स्थिति</translation>
    </message>
    <message>
      <source>Croatian</source>
      <translation>क्रोएशियाई</translation>
    </message>
    <message>
      <source>Czech</source>
      <translation>चेक</translation>
    </message>
    <message>
      <source>Danish</source>
      <translation>डेनिश</translation>
    </message>
    <message>
      <source>Dutch</source>
      <translation>डच</translation>
    </message>
    <message>
      <source>English (UK)</source>
      <translation>अंग्रेज़ी (ब्रिटेन)</translation>
    </message>
    <message>
      <source>English (US)</source>
      <translation>अंग्रेज़ी (अमेरिका)</translation>
    </message>
    <message>
      <source>Estonian</source>
      <translation>एस्टोनियाई</translation>
    </message>
    <message>
      <source>European AI models with solid multilingual performance. Choose if you prefer an EU-based provider.</source>
      <translation>यूरोपीय AI मॉडल, बहुभाषी प्रदर्शन में भरोसेमंद। अगर आप EU-आधारित प्रदाता पसंद करते हैं, तो इसे चुनें।</translation>
    </message>
    <message>
      <source>Faroese</source>
      <translation>फ़ैरोइज़</translation>
    </message>
    <message>
      <source>Fastest and lightest offline option. Fine for short, simple phrases; weaker on long texts, slang, and specialist terms. Choose when speed and disk space matter most.</source>
      <translation>सबसे तेज़ और सबसे हल्का ऑफ़लाइन विकल्प। छोटे, सरल वाक्यांशों के लिए ठीक; लंबे पाठ, बोलचाल और विशेष शब्दों में कमज़ोर। जब गति और डिस्क स्थान सबसे ज़्यादा मायने रखें, तब इसे चुनें।</translation>
    </message>
    <message>
      <source>Finnish</source>
      <translation>फ़िनिश</translation>
    </message>
    <message>
      <source>French</source>
      <translation>फ़्रेंच</translation>
    </message>
    <message>
      <source>Galician</source>
      <translation>गैलिशियन</translation>
    </message>
    <message>
      <source>German</source>
      <translation>जर्मन</translation>
    </message>
    <message>
      <source>Get a %@ API key</source>
      <translation>%@ API कुंजी प्राप्त करें</translation>
    </message>
    <message>
      <source>Get a DeepL API key</source>
      <translation>DeepL API कुंजी प्राप्त करें</translation>
    </message>
    <message>
      <source>Google models — fast and strong across many languages. Choose if you prefer Google AI or already have a Gemini API key.</source>
      <translation>Google के मॉडल — तेज़ और कई भाषाओं में मज़बूत। अगर आप Google AI पसंद करते हैं या आपके पास पहले से Gemini API कुंजी है, तो इसे चुनें।</translation>
    </message>
    <message>
      <source>Greek</source>
      <translation>यूनानी</translation>
    </message>
    <message>
      <source>Hindi</source>
      <translation>हिन्दी</translation>
    </message>
    <message>
      <source>Hungarian</source>
      <translation>हंगेरियाई</translation>
    </message>
    <message>
      <source>Icelandic</source>
      <translation>आइसलैंडिक</translation>
    </message>
    <message>
      <source>Indonesian</source>
      <translation>इंडोनेशियाई</translation>
    </message>
    <message>
      <source>Irish</source>
      <translation>आयरिश</translation>
    </message>
    <message>
      <source>Italian</source>
      <translation>इतालवी</translation>
    </message>
    <message>
      <source>Japanese</source>
      <translation>जापानी</translation>
    </message>
    <message>
      <source>Korean</source>
      <translation>कोरियाई</translation>
    </message>
    <message>
      <source>Kurdish</source>
      <translation>कुर्दिश</translation>
    </message>
    <message>
      <source>Latin</source>
      <translation>लैटिन</translation>
    </message>
    <message>
      <source>Latvian</source>
      <translation>लातवियाई</translation>
    </message>
    <message>
      <source>Lithuanian</source>
      <translation>लिथुआनियाई</translation>
    </message>
    <message>
      <source>Luxembourgish</source>
      <translation>लग्ज़मबर्गी</translation>
    </message>
    <message>
      <source>Macedonian</source>
      <translation>मैसिडोनियाई</translation>
    </message>
    <message>
      <source>Malagasy</source>
      <translation>मालागासी</translation>
    </message>
    <message>
      <source>Maltese</source>
      <translation>माल्टीज़</translation>
    </message>
    <message>
      <source>Montenegrin</source>
      <translation>मॉन्टेनेग्रिन</translation>
    </message>
    <message>
      <source>Norwegian</source>
      <translation>नॉर्वेजियाई</translation>
    </message>
    <message>
      <source>OpenAI models with strong general translation. Choose if you already use ChatGPT or want GPT-quality results with your own key.</source>
      <translation>OpenAI के मॉडल, सामान्य अनुवाद में मज़बूत। अगर आप पहले से ChatGPT इस्तेमाल करते हैं या अपनी कुंजी से GPT-स्तर के नतीजे चाहते हैं, तो इसे चुनें।</translation>
    </message>
    <message>
      <source>Polish</source>
      <translation>पोलिश</translation>
    </message>
    <message>
      <source>Portuguese</source>
      <translation>पुर्तगाली</translation>
    </message>
    <message>
      <source>Romanian</source>
      <translation>रोमानियाई</translation>
    </message>
    <message>
      <source>Russian</source>
      <translation>रूसी</translation>
    </message>
    <message>
      <source>Scottish Gaelic</source>
      <translation>स्कॉटिश गेलिक</translation>
    </message>
    <message>
      <source>Serbian</source>
      <translation>सर्बियाई</translation>
    </message>
    <message>
      <source>Slovak</source>
      <translation>स्लोवाक</translation>
    </message>
    <message>
      <source>Slovenian</source>
      <translation>स्लोवेनियाई</translation>
    </message>
    <message>
      <source>Solid offline quality for European languages. A good middle ground between quality and speed when you are offline.</source>
      <translation>यूरोपीय भाषाओं के लिए भरोसेमंद ऑफ़लाइन गुणवत्ता। ऑफ़लाइन होने पर गुणवत्ता और गति के बीच अच्छा संतुलन।</translation>
    </message>
    <message>
      <source>Spanish</source>
      <translation>स्पेनिश</translation>
    </message>
    <message>
      <source>Swedish</source>
      <translation>स्वीडिश</translation>
    </message>
    <message>
      <source>Thai</source>
      <translation>थाई</translation>
    </message>
    <message>
      <source>Turkish</source>
      <translation>तुर्की</translation>
    </message>
    <message>
      <source>Ukrainian</source>
      <translation>यूक्रेनियाई</translation>
    </message>
    <message>
      <source>Urdu</source>
      <translation>उर्दू</translation>
    </message>
    <message>
      <source>Vietnamese</source>
      <translation>वियतनामी</translation>
    </message>
    <message>
      <source>Welsh</source>
      <translation>वेल्श</translation>
    </message>
    <message>
      <source>xAI models. Choose if you already use Grok or have an xAI API key.</source>
      <translation>xAI के मॉडल। अगर आप पहले से Grok इस्तेमाल करते हैं या आपके पास xAI API कुंजी है, तो इसे चुनें।</translation>
    </message>
  </context>
</TS>
