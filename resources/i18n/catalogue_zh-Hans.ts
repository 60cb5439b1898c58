<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>Velarix</name>
    <message>
      <source>A dedicated translation service — often excellent for European languages. Best for polished formal text. Uses your DeepL key; custom prompts are not applied.</source>
      <translation>专业的翻译服务——对欧洲语言的翻译通常非常出色。最适合精炼的正式文本。使用你的 DeepL 密钥；不会应用自定义提示词。</translation>
    </message>
    <message>
      <source>Albanian</source>
      <translation>阿尔巴尼亚语</translation>
    </message>
    <message>
      <source>Anthropic models that are careful with tone and longer writing. Choose when nuance and natural phrasing matter most.</source>
      <translation>Anthropic 模型，注重语气，擅长较长的文本。当细微差别和自然的表达最重要时，请选择它。</translation>
    </message>
    <message>
      <source>Any Language</source>
      <translation>任意语言</translation>
    </message>
    <message>
      <source>Arabic</source>
      <translation>阿拉伯语</translation>
    </message>
    <message>
      <source>Basque</source>
      <translation>巴斯克语</translation>
    </message>
    <message>
      <source>Belarusian</source>
      <translation>白俄罗斯语</translation>
    </message>
    <message>
      <source>Bengali</source>
      <translation>孟加拉语</translation>
    </message>
    <message>
      <source>Best offline quality. Strong on formal writing, technical terms, and natural slang. Choose when accuracy without internet matters more than speed.</source>
      <translation>最佳离线质量。擅长正式文体、技术术语和自然的俚语。当没有网络时准确性比速度更重要，请选择它。</translation>
    </message>
    <message>
      <source>Best quality and speed when you are online. Handles slang, long texts, and everyday writing well. Choose this whenever you have an internet connection.</source>
      <translation>联网时质量和速度最佳。能很好地处理俚语、长文本和日常写作。只要有网络连接，就选择它。</translation>
    </message>
    <message>
      <source>Bosnian</source>
      <translation>波斯尼亚语</translation>
    </message>
    <message>
      <source>Bulgarian</source>
      <translation>保加利亚语</translation>
    </message>
    <message>
      <source>Capable multilingual translation at a lower API cost. Choose for technical or high-volume work on a budget.</source>
      <translation>能力出色的多语言翻译，API 成本更低。适合预算有限的技术类或大批量工作。</translation>
    </message>
    <message>
      <source>Catalan</source>
      <translation>加泰罗尼亚语</translation>
    </message>
    <message>
      <source>Chinese (Simplified)</source>
      <translation>简体中文</translation>
    </message>
    <message>
      <source>Connection status</source>
      <translation>连接状态</translation>
    </message>
    <message>
      <source>Croatian</source>
      <translation>克罗地亚语</translation>
    </message>
    <message>
      <source>Czech</source>
      <translation>捷克语</translation>
    </message>
    <message>
      <source>Danish</source>
      <translation>丹麦语</translation>
    </message>
    <message>
      <source>Dutch</source>
      <translation>荷兰语</translation>
    </message>
    <message>
      <source>English (UK)</source>
      <translation>英语（英国）</translation>
    </message>
    <message>
      <source>English (US)</source>
      <translation>英语（美国）</translation>
    </message>
    <message>
      <source>Estonian</source>
      <translation>爱沙尼亚语</translation>
    </message>
    <message>
      <source>European AI models with solid multilingual performance. Choose if you prefer an EU-based provider.</source>
      <translation>欧洲 AI 模型，多语言表现稳定。如果你更倾向于总部位于欧盟的提供商，请选择它。</translation>
    </message>
    <message>
      <source>Faroese</source>
      <translation>法罗语</translation>
    </message>
    <message>
      <source>Fastest and lightest offline option. Fine for short, simple phrases; weaker on long texts, slang, and specialist terms. Choose when speed and disk space matter most.</source>
      <translation>最快、最轻量的离线选项。适合简短的简单短语；处理长文本、俚语和专业术语时较弱。当速度和磁盘空间最重要时，请选择它。</translation>
    </message>
    <message>
      <source>Finnish</source>
      <translation>芬兰语</translation>
    </message>
    <message>
      <source>French</source>
      <translation>法语</translation>
    </message>
    <message>
      <source>Galician</source>
      <translation>加利西亚语</translation>
    </message>
    <message>
      <source>German</source>
      <translation>德语</translation>
    </message>
    <message>
      <source>Get a %@ API key</source>
      <translation>获取 %@ API 密钥</translation>
    </message>
    <message>
      <source>Get a DeepL API key</source>
      <translation>获取 DeepL API 密钥</translation>
    </message>
    <message>
      <source>Google models — fast and strong across many languages. Choose if you prefer Google AI or already have a Gemini API key.</source>
      <translation>Google 模型——速度快，在多种语言上表现出色。如果你偏好 Google AI 或已有 Gemini API 密钥，请选择它。</translation>
    </message>
    <message>
      <source>Greek</source>
      <translation>希腊语</translation>
    </message>
    <message>
      <source>Hindi</source>
      <translation>印地语</translation>
    </message>
    <message>
      <source>Hungarian</source>
      <translation>匈牙利语</translation>
    </message>
    <message>
      <source>Icelandic</source>
      <translation>冰岛语</translation>
    </message>
    <message>
      <source>Indonesian</source>
      <translation>印度尼西亚语</translation>
    </message>
    <message>
      <source>Irish</source>
      <translation>爱尔兰语</translation>
    </message>
    <message>
      <source>Italian</source>
      <translation>意大利语</translation>
    </message>
    <message>
      <source>Japanese</source>
      <translation>日语</translation>
    </message>
    <message>
      <source>Korean</source>
      <translation>韩语</translation>
    </message>
    <message>
      <source>Kurdish</source>
      <translation>库尔德语</translation>
    </message>
    <message>
      <source>Latin</source>
      <translation>拉丁语</translation>
    </message>
    <message>
      <source>Latvian</source>
      <translation>拉脱维亚语</translation>
    </message>
    <message>
      <source>Lithuanian</source>
      <translation>立陶宛语</translation>
    </message>
    <message>
      <source>Luxembourgish</source>
      <translation>卢森堡语</translation>
    </message>
    <message>
      <source>Macedonian</source>
      <translation>马其顿语</translation>
    </message>
    <message>
      <source>Malagasy</source>
      <translation>马尔加什语</translation>
    </message>
    <message>
      <source>Maltese</source>
      <translation>马耳他语</translation>
    </message>
    <message>
      <source>Montenegrin</source>
      <translation>黑山语</translation>
    </message>
    <message>
      <source>Norwegian</source>
      <translation>挪威语</translation>
    </message>
    <message>
      <source>OpenAI models with strong general translation. Choose if you already use ChatGPT or want GPT-quality results with your own key.</source>
      <translation>OpenAI 模型，通用翻译能力强。如果你已在使用 ChatGPT，或想用自己的密钥获得 GPT 级别的效果，请选择它。</translation>
    </message>
    <message>
      <source>Polish</source>
      <translation>波兰语</translation>
    </message>
    <message>
      <source>Portuguese</source>
      <translation>葡萄牙语</translation>
    </message>
    <message>
      <source>Romanian</source>
      <translation>罗马尼亚语</translation>
    </message>
    <message>
      <source>Russian</source>
      <translation>俄语</translation>
    </message>
    <message>
      <source>Scottish Gaelic</source>
      <translation>苏格兰盖尔语</translation>
    </message>
    <message>
      <source>Serbian</source>
      <translation>塞尔维亚语</translation>
    </message>
    <message>
      <source>Slovak</source>
      <translation>斯洛伐克语</translation>
    </message>
    <message>
      <source>Slovenian</source>
      <translation>斯洛文尼亚语</translation>
    </message>
    <message>
      <source>Solid offline quality for European languages. A good middle ground between quality and speed when you are offline.</source>
      <translation>欧洲语言的离线质量稳定可靠。离线时在质量与速度之间取得良好平衡。</translation>
    </message>
    <message>
      <source>Spanish</source>
      <translation>西班牙语</translation>
    </message>
    <message>
      <source>Swedish</source>
      <translation>瑞典语</translation>
    </message>
    <message>
      <source>Thai</source>
      <translation>泰语</translation>
    </message>
    <message>
      <source>Turkish</source>
      <translation>土耳其语</translation>
    </message>
    <message>
      <source>Ukrainian</source>
      <translation>乌克兰语</translation>
    </message>
    <message>
      <source>Urdu</source>
      <translation>乌尔都语</translation>
    </message>
    <message>
      <source>Vietnamese</source>
      <translation>越南语</translation>
    </message>
    <message>
      <source>Welsh</source>
      <translation>威尔士语</translation>
    </message>
    <message>
      <source>xAI models. Choose if you already use Grok or have an xAI API key.</source>
      <translation>xAI 模型。如果你已在使用 Grok 或拥有 xAI API 密钥，请选择它。</translation>
    </message>
  </context>
</TS>
